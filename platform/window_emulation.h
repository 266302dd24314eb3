#pragma once
// Window classes, windows, their message queue, dispatch and default procedure, kept in memory for
// the backends whose window system knows none of them (SDL, the null backend, a browser's canvas).
// A backend built on it brings only its native events and its real windows and contexts: the
// functions of `native_windows` below, and the calls of platform.h that read a real window
// (GetWindowRectangle, GetClientSize, SwapDeviceBuffers, LookupSwapIntervalFunction).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

struct NativeWindow;   // the backend's own window; null until the backend makes one
struct NativeContext;  // the backend's own OpenGL context

struct PlatformWindow {
  WindowProcedure Procedure = nullptr;
  void* UserData = nullptr;
  std::string Title;
  std::uint32_t Style = 0;
  std::uint32_t ExStyle = 0;
  Rect Outer{};  // as requested at creation
  IconHandle Icon = nullptr;
  bool PixelFormatSet = false;
  NativeWindow* Native = nullptr;
};

struct PlatformContext {
  PlatformWindow* Window;
  NativeContext* Native;
};

namespace window_emulation {

// The frame of a decorated window around its client area: thin borders and a title bar; a pop-up
// has none.
Rect FrameOf(std::uint32_t style);
// The client area's size of a window as it was asked for.
void RequestedClientSize(const PlatformWindow& window, int* width, int* height);

const std::vector<PlatformWindow*>& Windows();
bool IsLive(WindowHandle window);
PlatformContext* CurrentContext();

// Queues what the window system reported, for the pump to hand out.
void Post(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
void PostToEveryWindow(std::uint32_t message);

}  // namespace window_emulation

// What each backend on the emulation supplies.
namespace native_windows {

// Moves what the window system has for the program into the queue (window_emulation::Post).
void PumpEvents();
// Blocks until the window system may have something new; false when nothing can ever come.
bool WaitForEvents();
// Shows the window, making its native window first when it has none.
bool Show(PlatformWindow* window);
// Lets go of the native window, if any, of a window that is being destroyed.
void Destroy(PlatformWindow* window);
// Gives the window an OpenGL surface of the requested kind.
bool SetPixelFormat(PlatformWindow* window, const PixelFormatRequest& request);
NativeContext* CreateContext(PlatformWindow* window);              // null on failure
bool MakeCurrent(PlatformWindow* window, NativeContext* context);  // context null: none current
void DeleteContext(NativeContext* context);

}  // namespace native_windows
