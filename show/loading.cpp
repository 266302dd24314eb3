#include "show/loading.h"

#include <GL/gl.h>

#include <cstdio>
#include <limits>

#include "assets/png_texture.h"
#include "assets/resource_names.h"
#include "assets/show_assets.h"
#include "platform/resources.h"
#include "render/overlay.h"
#include "render/static_backdrop.h"
#include "render/stroke_renderer.h"
#include "render/vector_math.h"
#include "scenes/logo_scene.h"
#include "scenes/pole_simulation.h"
#include "show/launch_settings.h"
#include "show/run_state.h"

namespace {

SwapIntervalFunction SwapIntervalEXT = nullptr;
bool g_silenceReported = false;

constexpr std::uint32_t kRamps = kSoundMusicRamps;

// Audio handed over from memory is read in place: embedded resources live as long as the process.
SoundHandle CreateStream(const ResourceName& resource, std::uint32_t flags) {
  const std::span<const std::uint8_t> bytes = FindDataResource(resource.Name);
  return SoundStreamCreate(bytes.data(), static_cast<std::uint32_t>(bytes.size()), flags);
}

// Once: a show the toggle starts over finds the same machine.
void ReportSilence() {
  if (g_silenceReported) return;
  std::fputs("trov: no sound device; playing silently\n", stderr);
  g_silenceReported = true;
}

void SetInitialDemoState() {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  SpiralPhase = 0;
  LogoAlpha = 0;
  GridAlpha = 0;
  GridAngle = 0;
  BoundsMin = MakeVec3(14, 14, -infinity);
  BoundsMax = MakeVec3(364, 814, infinity);
  for (PoleBall& ball : Balls) {
    ball.Position = MakeVec3(50, 800, 0);
    ball.Anchor = MakeVec3(50, 800, 0);
    ball.Velocity = MakeVec3(0, 0, 0);
  }
  MusicStarted = false;
  BallSpin = 0;
  StrokeWobble = MakeVec3(0, 0, 1);
}

void DrawProgressBar(int step) {
  ClearPictureBars();
  const double w = step * 800.0 / 14;
  glBegin(GL_QUADS);
  glVertex3d(0, 240, 0);
  glVertex3d(w, 240, 0);
  glVertex3d(w, 360, 0);
  glVertex3d(0, 360, 0);
  glEnd();
  SwapDeviceBuffers(MainWindow->DeviceContext);
  glFlush();
}

}  // namespace

void SetFixedGLState(const GLWindow& window) {
  glClearColor(0, 0, 0, 0.5f);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glFlush();
  SwapDeviceBuffers(window.DeviceContext);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
  glShadeModel(GL_FLAT);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  SwapIntervalEXT = LookupSwapIntervalFunction();
  if (SwapIntervalEXT) SwapIntervalEXT(window.Init.VerticalSync ? 1 : 0);
  // No texture exists yet: these land on the default texture object.
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, 10496.0f);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, 10496.0f);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, 9728.0f);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, 9728.0f);
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, 8448.0f);
  ForgetBackdrop();  // a new context: the copy of the last one is gone
}

namespace {

SoundHandle StartLoaderTune() {
  const std::span<const std::uint8_t> tune = FindDataResource(kLoaderTuneResource.Name);
  const SoundHandle handle = SoundMusicLoad(tune.data(), static_cast<std::uint32_t>(tune.size()), kRamps, 0);
  SoundChannelPlay(handle, true);
  return handle;
}

std::uint16_t CurrentRow(SoundHandle tune) {
  return static_cast<std::uint16_t>(SoundMusicGetOrderPosition(tune) >> 16);
}

}  // namespace

void FadeOutLoaderTune(SoundHandle tune) {
  std::uint16_t row = CurrentRow(tune);
  for (;;) {
    if (CurrentRow(tune) != row) {
      const std::uint32_t volume = SoundMusicGetAttribute(tune, kSoundAttribGlobalVolume);
      SoundMusicSetAttribute(tune, kSoundAttribGlobalVolume, volume >= 4 ? volume - 4 : 0);
      row = CurrentRow(tune);
    }
    if (SoundMusicGetAttribute(tune, kSoundAttribGlobalVolume) < 1) return;
    if (SoundChannelIsActive(tune) != kSoundPlaying) return;
  }
}

void RunLoadingSteps(void (*afterStep)(int step)) {
  auto done = [afterStep](int step) {
    if (afterStep) afterStep(step);
  };
  MainMusic = CreateStream(kMainMusicResource, kSoundStreamPrescan);
  done(1);
  LoadTexture(kPoleResource.Name, PoleTexture, true);
  done(2);
  LoadTexture(kLogoResource.Name, LogoTexture, true);
  done(3);
  LoadTexture(kWildLogoResource.Name, WildLogoTexture, true);
  done(4);
  LoadTexture(kSharpTitleResource.Name, SharpTitleTexture, true);
  done(5);
  LoadTexture(kBlurredTitleResource.Name, BlurredTitleTexture, true);
  done(6);
  LoadTexture(kDoorResource.Name, DoorTexture, true);
  done(7);
  LoadTexture(kFigureResource.Name, FigureTexture, true);
  done(8);
  LoadStrokeAnimation(FigureAnim, kFigureAnimResource.Name);
  done(9);
  LoadStrokeAnimation(DoorAnim, kDoorAnimResource.Name);
  done(10);
  LoadStrokeAnimation(GreetingsAnim, kGreetingsAnimResource.Name);
  done(11);
  LoadStrokeAnimation(CreditsAnim, kCreditsAnimResource.Name);
  done(12);
  SetInitialDemoState();
  done(13);
  CreakSound = CreateStream(kCreakResource, 0);
  done(14);
}

bool InitializeDemo(GLWindow* window, KeyState* keys) {
  MainWindow = window;
  Keys = keys;
  SoundInit(DemoOptions.Mute ? 0 : -1, 44100, 0, window->Handle);
  if (!DemoOptions.Mute && !SoundOutputIsDevice()) ReportSilence();
  SetFixedGLState(*window);

  const SoundHandle tune = StartLoaderTune();
  BeginOverlay2D();
  glLoadIdentity();
  glColor4f(1, 1, 1, 1);
  glTranslatef(0, 0, -3);
  RunLoadingSteps(DrawProgressBar);
  FadeOutLoaderTune(tune);
  SoundChannelStop(tune);
  SoundMusicFree(tune);
  SoundChannelPlay(CreakSound, false);
  EndOverlay2D();
  return true;
}

void InitializeDemoHeadless(GLWindow* window, KeyState* keys, std::uint64_t seed) {
  MainWindow = window;
  Keys = keys;
  UseFixedJitterSeed(seed);
  SoundInitOffline();
  SetFixedGLState(*window);
  RunLoadingSteps(nullptr);
}

void ShutdownDemo() {
  SoundChannelStop(LoaderMusic);
  SoundMusicFree(LoaderMusic);
  SoundStop();
  SoundStreamFree(MainMusic);
  SoundStreamFree(CreakSound);
  SoundFree();
  for (PunktRita* anim : {&FigureAnim, &DoorAnim, &GreetingsAnim, &CreditsAnim}) anim->Stream.reset();
}
