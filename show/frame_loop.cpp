#include "show/frame_loop.h"

#include <cstring>

#include "assets/show_assets.h"
#include "audio/sound.h"
#include "platform/platform.h"
#include "render/music_time.h"
#include "render/vector_math.h"
#include "scenes/creak_scene.h"
#include "show/frame_pacing.h"
#include "show/launch_settings.h"
#include "show/loading.h"
#include "show/run_state.h"
#include "show/timeline.h"
#include "show/window_procedure.h"

LaunchSettings* VorklanDemoSetup = nullptr;
ShowOptions DemoOptions;

namespace {

void ShowError(const char* text) { ShowMessageBox(nullptr, text, "Error", kMessageBoxOk | kMessageBoxIconWarning); }

double ChannelMilliseconds(SoundHandle channel) {
  return SoundChannelBytes2Seconds(channel, SoundChannelGetPosition(channel)) * 1000.0;
}

// The display's refresh in Hz, 0 when it reports none.
int RefreshRate() {
  DisplaySettings current{};
  current.Size = kDisplaySettingsSize;
  return EnumerateDisplaySettings(kCurrentSettings, &current) ? static_cast<int>(current.Frequency) : 0;
}

void RunMessagePump(GLWindow* window) {
  WindowMessage message;
  FramePacer pacer(window->Init.VerticalSync, RefreshRate());
  for (;;) {
    if (PeekWindowMessage(&message, window->Handle, 0, 0, kPeekRemove)) {
      if (message.Message == kMsgQuit) return;
      TranslateWindowMessage(&message);
      DispatchWindowMessage(&message);
    } else if (!window->IsVisible) {
      WaitWindowMessage();
    } else {
      PresentDemoFrame(window, DrawDemoFrame(window));
      pacer.AfterSwap();
    }
  }
}

}  // namespace

double DrawDemoFrame(GLWindow* window) {
  CheckEscape();
  ClearPictureBars();
  double frameTime;
  if (SoundChannelIsActive(CreakSound) == kSoundPlaying) {
    frameTime = ChannelMilliseconds(CreakSound);
    MusicTime = frameTime;
    SceneCreak(frameTime - window->PreviousTime);
  } else {
    if (SoundChannelIsActive(MainMusic) != kSoundPlaying && !MusicStarted) {
      SoundChannelPlay(MainMusic, false);
      MusicStarted = true;
      // The creak has played out and is not heard again: its samples can go.
      SoundStreamFree(CreakSound);
      CreakSound = 0;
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
  if (!Keys->Down[kKeyEscape] && !Keys->EscapePressed) return;
  Keys->EscapePressed = false;
  RequestQuit(MainWindow);
}

int RunDemo(ModuleInstance instance) {
  ApplicationInfo appInfo{instance, kWindowClassName};
  GLWindow window;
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
  std::memset(&keys, 0, sizeof keys);

  if (!RegisterDemoWindowClass(&appInfo)) {
    ShowError("Error Registering Window Class!");
    return -1;
  }
  Running = true;
  Fullscreen = init.IsFullScreen;
  while (Running) {
    init.IsFullScreen = Fullscreen;
    if (!CreateGLWindow(&window)) {
      ShowError("Error Creating OpenGL Window");
      Running = false;
      continue;
    }
    if (!InitializeDemo(&window, &keys)) RequestQuit(&window);
    else RunMessagePump(&window);
    ShutdownDemo();
    DestroyGLWindow(&window);
  }
  UnregisterWindowClass(kWindowClassName, instance);
  return 0;
}
