/*
 * Turns the launch settings, or built-in defaults when there are none, into the request for the
 * run's window, and posts the quit messages whose parameter tells the reader of the pump whether
 * to end the show or rebuild the window.
 */
#include "show/run_state.h"

namespace {

constexpr std::int32_t kDefaultWidth = 800;
constexpr std::int32_t kDefaultHeight = 600;
constexpr std::int32_t kDefaultBitsPerPixel = 32;

}  // namespace

DemoRun::DemoRun(ModuleInstance instance, const LaunchSettings* settings, ShowOptions options)
    : AppInfo{instance, kWindowClassName}, Options(options) {
  // The window keeps pointers into this very object, so the run must stay at its address for as
  // long as the window is used.
  Window.KeyTable = &Keys;
  GLWindowInit& init = Window.Init;
  init.AppInfo = &AppInfo;
  init.Title = kWindowTitle;
  init.KeepAspect = options.KeepAspect;
  if (settings) {
    init.Width = settings->Width;
    init.Height = settings->Height;
    init.BitsPerPixel = settings->BitsPerPixel;
    init.RefreshRate = settings->RefreshRate;
    init.VerticalSync = settings->VerticalSync;
    init.IsFullScreen = !settings->Windowed;
  } else {
    init.Width = kDefaultWidth;
    init.Height = kDefaultHeight;
    init.BitsPerPixel = kDefaultBitsPerPixel;
    init.RefreshRate = 0;
    init.VerticalSync = false;
    init.IsFullScreen = true;
  }
  Fullscreen = init.IsFullScreen;
}

void RequestQuit(const GLWindow& window) {
  // The reason travels in the message's first parameter, and posting returns before the pump has
  // seen it.
  PostWindowMessage(window.Handle, kMsgQuit, static_cast<std::uintptr_t>(PumpStop::Quit), 0);
}

void RequestModeSwitch(const GLWindow& window) {
  PostWindowMessage(window.Handle, kMsgQuit, static_cast<std::uintptr_t>(PumpStop::SwitchMode), 0);
}
