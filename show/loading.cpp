/*
 * Takes the show from an open window to the point where its first scene can run. The constructor
 * of LoadingSequence starts the sound output, the fixed OpenGL state and the loader tune; each
 * Step then fills some of the globals the scenes draw and play from, and once all are filled the
 * remaining turns fade the tune until Finish swaps it for the creak. The headless path runs the
 * same numbered steps without tune or bar. The window's OpenGL context must be current throughout.
 */
#include "show/loading.h"

#include <GL/gl.h>

#include <cstdio>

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
#include "show/timeline.h"

namespace {

SwapIntervalFunction SwapIntervalEXT = nullptr;
bool g_silenceReported = false;

constexpr std::uint32_t kRamps = kSoundMusicRamps;
constexpr std::uint32_t kOutputRate = 44100;
constexpr int kDefaultDevice = -1, kNoDevice = 0;
constexpr std::uint32_t kGlobalVolumeStep = 4;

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

// Each scene puts its own state back; the run and the timeline start from their beginnings.
void SetInitialDemoState(DemoRun& run) {
  ResetLogoScene();
  ResetPoleScene();
  ResetStrokeWobble();
  ResetTimeline();
  run.MusicStarted = false;
}

void DrawProgressBar(const GLWindow& window, int step) {
  ClearPictureBars(window.Init.KeepAspect);
  // The full bar is 800 units wide in the overlay's coordinates: step 7 of 14 gives 7 * 800 / 14 =
  // 400, half of it. Its colour and translation are the ones the LoadingSequence constructor left
  // set.
  const double w = step * 800.0 / kLoadingSteps;
  glBegin(GL_QUADS);
  glVertex3d(0, 240, 0);
  glVertex3d(w, 240, 0);
  glVertex3d(w, 360, 0);
  glVertex3d(0, 360, 0);
  glEnd();
  SwapDeviceBuffers(window.DeviceContext);
  glFlush();
}

SoundHandle StartLoaderTune() {
  const std::span<const std::uint8_t> tune = FindDataResource(kLoaderTuneResource.Name);
  const SoundHandle handle = SoundMusicLoad(tune.data(), static_cast<std::uint32_t>(tune.size()), kRamps, 0);
  SoundChannelPlay(handle, true);
  return handle;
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
  // When the lookup finds no function, the driver's own swap interval stays in force and the
  // vertical-sync choice has no effect.
  if (SwapIntervalEXT) SwapIntervalEXT(window.Init.VerticalSync ? 1 : 0);
  // No texture exists yet: these land on the default texture object.
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  ForgetBackdrop();  // a new context: the copy of the last one is gone
}

std::uint16_t LoaderTuneRow(SoundHandle tune) {
  // The row sits in the upper 16 bits of the position: 0x00050002 gives row 5, and the shift drops
  // the rest.
  return static_cast<std::uint16_t>(SoundMusicGetOrderPosition(tune) >> 16);
}

bool FadeLoaderTuneStep(SoundHandle tune, std::uint16_t& row) {
  // Any change counts, not only a larger row, so the fade goes on when the tune passes from a high
  // row back to row 0. Calls within one row leave the volume alone, which ties the pace to the
  // tune.
  if (LoaderTuneRow(tune) != row) {
    const std::uint32_t volume = SoundMusicGetAttribute(tune, kSoundAttribGlobalVolume);
    // The volume is unsigned: 3 goes straight to 0, because 3 - 4 would wrap round to a huge
    // value.
    SoundMusicSetAttribute(tune, kSoundAttribGlobalVolume,
                           volume >= kGlobalVolumeStep ? volume - kGlobalVolumeStep : 0);
    row = LoaderTuneRow(tune);
  }
  if (SoundMusicGetAttribute(tune, kSoundAttribGlobalVolume) < 1) return false;
  return SoundChannelIsActive(tune) == kSoundPlaying;
}

// A new case needs kLoadingSteps raised with it, since both callers stop at that count and the bar
// is scaled by it. Numbers without a case do nothing.
void RunLoadingStep(DemoRun& run, int step) {
  switch (step) {
    case 1: MainMusic = CreateStream(kMainMusicResource, kSoundStreamPrescan); break;
    case 2: LoadTexture(kPoleResource.Name, PoleTexture, true); break;
    case 3: LoadTexture(kLogoResource.Name, LogoTexture, true); break;
    case 4: LoadTexture(kWildLogoResource.Name, WildLogoTexture, true); break;
    case 5: LoadTexture(kSharpTitleResource.Name, SharpTitleTexture, true); break;
    case 6: LoadTexture(kBlurredTitleResource.Name, BlurredTitleTexture, true); break;
    case 7: LoadTexture(kDoorResource.Name, DoorTexture, true); break;
    case 8: LoadTexture(kFigureResource.Name, FigureTexture, true); break;
    case 9: LoadStrokeAnimation(FigureAnim, kFigureAnimResource.Name); break;
    case 10: LoadStrokeAnimation(DoorAnim, kDoorAnimResource.Name); break;
    case 11: LoadStrokeAnimation(GreetingsAnim, kGreetingsAnimResource.Name); break;
    case 12: LoadStrokeAnimation(CreditsAnim, kCreditsAnimResource.Name); break;
    case 13: SetInitialDemoState(run); break;
    case 14: CreakSound = CreateStream(kCreakResource, 0); break;
    default: break;
  }
}

void RunLoadingSteps(DemoRun& run, void (*afterStep)(int step)) {
  for (int step = 1; step <= kLoadingSteps; ++step) {
    RunLoadingStep(run, step);
    if (afterStep) afterStep(step);
  }
}

LoadingSequence::LoadingSequence(DemoRun& run) : run_(run) {
  SoundInit(run.Options.Mute ? kNoDevice : kDefaultDevice, kOutputRate, 0, run.Window.Handle);
  // A muted run asked for silence, so only an unmuted one reports a missing device.
  if (!run.Options.Mute && !SoundOutputIsDevice()) ReportSilence();
  SetFixedGLState(run.Window);
  tune_ = StartLoaderTune();
  BeginOverlay2D();
  glLoadIdentity();
  glColor4f(1, 1, 1, 1);
  glTranslatef(0, 0, -3);
}

bool LoadingSequence::Step() {
  if (finished_) return false;
  if (stepsDone_ < kLoadingSteps) {
    // The count rises before the step runs, so the first turn runs step 1, and a step that throws
    // is not repeated by a later turn.
    RunLoadingStep(run_, ++stepsDone_);
    DrawProgressBar(run_.Window, stepsDone_);
    // The fade measures from the row playing now, so the first cut in volume waits for the next
    // row.
    if (stepsDone_ == kLoadingSteps) fadeRow_ = LoaderTuneRow(tune_);
    return true;
  }
  if (FadeLoaderTuneStep(tune_, fadeRow_)) return true;
  Finish();
  return false;
}

// Reached once, as finished_ makes later Step calls return early and the tune is not freed twice.
// CreakSound exists by now because step 14 precedes the fade.
void LoadingSequence::Finish() {
  SoundChannelStop(tune_);
  SoundMusicFree(tune_);
  SoundChannelPlay(CreakSound, false);
  EndOverlay2D();
  finished_ = true;
}

LoadedDemo::~LoadedDemo() { ShutdownDemo(); }

void InitializeDemo(DemoRun& run) {
  LoadingSequence loading(run);
  while (loading.Step()) {
  }
}

void InitializeDemoHeadless(DemoRun& run, std::uint64_t seed) {
  UseFixedJitterSeed(seed);
  SoundInitOffline();
  SetFixedGLState(run.Window);
  RunLoadingSteps(run, nullptr);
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
