// The null backend's windows: nothing shows, nothing comes from outside, and a window's OpenGL
// surface is only a flag; classes, queue and dispatch are the window emulation's.
#include "platform/null/null_platform.h"
#include "platform/window_emulation.h"

struct NativeContext {};

namespace {

bool g_openGL = true;

bool SetSwapInterval(int) { return true; }

}  // namespace

void SetNullOpenGL(bool available) { g_openGL = available; }

namespace native_windows {

void PumpEvents() {}

// Nothing comes from outside: what is not queued now never will be.
bool WaitForEvents() { return false; }

bool Show(PlatformWindow*) { return true; }

void Destroy(PlatformWindow*) {}

bool SetPixelFormat(PlatformWindow*, const PixelFormatRequest&) { return g_openGL; }

NativeContext* CreateContext(PlatformWindow*) { return new NativeContext; }

bool MakeCurrent(PlatformWindow*, NativeContext*) { return true; }

void DeleteContext(NativeContext* context) { delete context; }

}  // namespace native_windows

bool GetWindowRectangle(WindowHandle window, Rect* outer) {
  if (!window_emulation::IsLive(window)) return false;
  *outer = window->Outer;
  return true;
}

bool GetClientSize(WindowHandle window, int* width, int* height) {
  if (!window_emulation::IsLive(window)) return false;
  window_emulation::RequestedClientSize(*window, width, height);
  return true;
}

bool SwapDeviceBuffers(DeviceContextHandle dc) { return window_emulation::IsLive(dc) && dc->PixelFormatSet; }

SwapIntervalFunction LookupSwapIntervalFunction() {
  return window_emulation::CurrentContext() ? SetSwapInterval : nullptr;
}
