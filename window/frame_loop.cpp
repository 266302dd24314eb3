/*
 * Runs the show from setup to shutdown. RunDemo builds a window, loads the demo and hands control
 * to a message pump that draws a frame whenever no message waits. The playing sound's position is
 * the clock: it selects a row of the scene table, and its difference from the previous frame's
 * value is the time step. Ending takes two signals, a quit message that stops the pump and a
 * cleared Running that stops the window loop around it.
 */
#include "window/frame_loop.h"

#include <cstring>
#include <iterator>

#include "assets/loading.h"
#include "assets/sound.h"
#include "render/music_time.h"
#include "render/vector_math.h"
#include "scenes/creak_scene.h"
#include "scenes/credits_scene.h"
#include "scenes/door_scene.h"
#include "scenes/figure_scene.h"
#include "scenes/greetings_scene.h"
#include "scenes/logo_scene.h"
#include "scenes/pole_drawing.h"
#include "setup/demo_setup_dialog.h"

bool Running = false;
bool Fullscreen = false;
bool MusicStarted = false;
// Milliseconds into whichever sound drives the frame, creak or main music; set before the scene is
// drawn.
double MusicTime = 0;

namespace {

constexpr char kWindowTitle[] = "VORKLAN - TROV";
constexpr char kClassName[] = "OpenGL";

void ShowError(const char* text) { ShowMessageBox(nullptr, text, "Error", kMessageBoxOk | kMessageBoxIconWarning); }

// Fits the table's signature; the time step is ignored.
void Logo(double) {
  SceneLogoUpdate();
  SceneLogoDraw();
}

void Pole(double timeStep) {
  ScenePoleUpdate(timeStep);
  ScenePoleDraw();
}

struct TimelineRow {
  int EndSixteenth;  // the row applies while MusicTime has not passed this bound
  void (*Scene)(double timeStep);
};

// Rows must stay in ascending order of bound, because the lookup stops at the first one not yet
// passed.
constexpr TimelineRow kTimeline[] = {
    {64, Logo},             // beats 0 to 16
    {112, SceneDoor},       // to 28
    {160, SceneFigure},     // to 40
    {512, Pole},            // to 128
    {736, SceneGreetings},  // to 184
    {864, SceneCredits},    // to 216, the end of the show
};

constexpr int kTimelineRows = static_cast<int>(std::size(kTimeline));

// Each bound lies a hair above k x 750/7, so the double nearest it still belongs to the earlier
// row and the next larger double to the later one.
bool Before(double musicTime, int sixteenth) { return musicTime <= sixteenth * 750.0 / 7.0; }

double ChannelMilliseconds(SoundHandle channel) {
  return SoundChannelBytes2Seconds(channel, SoundChannelGetPosition(channel)) * 1000.0;
}

// Pending messages are drained before another frame is drawn, and a hidden window waits instead of
// drawing. Running is not tested here, so only the quit message ends the loop.
void RunMessagePump(GLWindow* window) {
  WindowMessage message;
  for (;;) {
    if (PeekWindowMessage(&message, window->Handle, 0, 0, kPeekRemove)) {
      if (message.Message == kMsgQuit) return;
      TranslateWindowMessage(&message);
      DispatchWindowMessage(&message);
    } else if (!window->IsVisible) {
      WaitWindowMessage();
    } else {
      PresentDemoFrame(window, DrawDemoFrame(window));
    }
  }
}

}  // namespace

// At 7000 ms, bound 64 (about 6857.1 ms) has passed but bound 112 (12000 ms) has not, so the
// result is row 1, the door.
int TimelineRowFor(double musicTime) {
  int row = 0;
  while (row < kTimelineRows && !Before(musicTime, kTimeline[row].EndSixteenth)) ++row;
  return row;
}

void RunTimeline(double musicTime, double timeStep) {
  const int row = TimelineRowFor(musicTime);
  if (row < kTimelineRows) kTimeline[row].Scene(timeStep);
  else RequestQuit(MainWindow);
}

double DrawDemoFrame(GLWindow* window) {
  CheckEscape();
  double frameTime;
  if (SoundChannelIsActive(CreakSound) == kSoundPlaying) {
    frameTime = ChannelMilliseconds(CreakSound);
    MusicTime = frameTime;
    SceneCreak(frameTime - window->PreviousTime);
  } else {
    // The main music starts on the first frame that finds the creak silent; MusicStarted then
    // keeps it from being played again once it ends.
    if (SoundChannelIsActive(MainMusic) != kSoundPlaying && !MusicStarted) {
      SoundChannelPlay(MainMusic, false);
      MusicStarted = true;
    }
    frameTime = ChannelMilliseconds(MainMusic);
    MusicTime = frameTime;
    UpdateStrokeWobble();
    RunTimeline(MusicTime, frameTime - window->PreviousTime);
  }
  return frameTime;
}

void PresentDemoFrame(GLWindow* window, double frameTime) {
  SwapDeviceBuffers(window->DeviceContext);
  window->PreviousTime = frameTime;
}

void CheckEscape() {
  if (Keys->Down[kKeyEscape]) RequestQuit(MainWindow);
}

// When called while drawing, the current frame is still presented; the pump sees the message on
// its next peek.
void RequestQuit(GLWindow* window) {
  PostWindowMessage(window->Handle, kMsgQuit, 0, 0);
  Running = false;
}

int RunDemo(ModuleInstance instance) {
  ApplicationInfo appInfo{instance, kClassName};
  GLWindow window;
  // Must come before the pointers below are set, or it would wipe them. It also makes the first
  // time step count from 0.
  std::memset(&window, 0, sizeof window);
  KeyState keys;
  window.KeyTable = &keys;
  window.Init.AppInfo = &appInfo;
  window.Init.Title = kWindowTitle;

  GLWindowInit& init = window.Init;
  if (VorklanDemoSetup) {
    const LaunchSettings& settings = *VorklanDemoSetup;
    if (settings.Cancelled) return 0;
    init.Width = settings.Width;
    init.Height = settings.Height;
    init.BitsPerPixel = settings.BitsPerPixel;
    init.RefreshRate = settings.RefreshRate;
    init.VerticalSync = settings.VerticalSync;
    init.IsFullScreen = !settings.Windowed;
  } else {
    init.Width = 800;
    init.Height = 600;
    init.BitsPerPixel = 32;
    init.IsFullScreen = true;
    init.RefreshRate = 0;
    init.VerticalSync = false;
  }
  // CheckEscape reads this table every frame, so it must not start with leftover stack values.
  std::memset(keys.Down, 0, sizeof keys.Down);

  if (!RegisterDemoWindowClass(&appInfo)) {
    ShowError("Error Registering Window Class!");
    return -1;
  }
  Running = true;
  Fullscreen = init.IsFullScreen;
  while (Running) {
    // Fullscreen is read again for each window, so a change made while Running stays true applies
    // to the next one.
    init.IsFullScreen = Fullscreen;
    if (!CreateGLWindow(&window)) {
      ShowError("Error Creating OpenGL Window");
      Running = false;
      continue;
    }
    // If loading fails the pump is skipped, but the demo and window are still torn down, and the
    // cleared Running ends the loop.
    if (!InitializeDemo(&window, &keys)) RequestQuit(&window);
    else RunMessagePump(&window);
    ShutdownDemo();
    DestroyGLWindow(&window);
  }
  UnregisterWindowClass(kClassName, instance);
  return 0;
}
