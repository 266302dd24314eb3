#pragma once
// The state of one run of the show, from its first window to its last frame, in one record that
// whoever drives the show owns (RunDemo, the capture tool, a browser's page): the window and key
// table being run, whether the run goes on, in which mode its next window is made, and whether
// the main music has started.
#include <cstdint>

#include "platform/platform.h"
#include "show/gl_window.h"
#include "show/launch_settings.h"

struct DemoRun {
  // The window request of the launch settings; without any, full screen at 800 x 600.
  DemoRun(ModuleInstance instance, const LaunchSettings* settings, ShowOptions options);
  DemoRun(const DemoRun&) = delete;
  DemoRun& operator=(const DemoRun&) = delete;

  ApplicationInfo AppInfo;
  KeyState Keys{};
  GLWindow Window{};  // points to AppInfo and Keys
  ShowOptions Options;
  bool Running = false;
  bool Fullscreen = false;  // the mode the next window is made in
  bool MusicStarted = false;
};

// Why the message pump stopped: the quit message a window is sent carries it.
enum class PumpStop : std::uintptr_t {
  Quit = 0,        // the show is over: Escape, the close button, the end of the timeline
  SwitchMode = 1,  // the window is made anew in the other mode and the show starts over
};

// Posts the quit message that ends the window's message pump and, with it, the run.
void RequestQuit(const GLWindow& window);
// Posts the quit message that ends the pump so that the window is made anew in the other mode.
void RequestModeSwitch(const GLWindow& window);
