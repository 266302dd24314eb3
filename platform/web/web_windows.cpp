// The web backend's windows on the window emulation: the page's canvas is the one native window,
// its WebGL context the window's OpenGL context, and the keys come from the page.
#include "platform/web/web_canvas.h"
#include "platform/web/web_platform.h"
#include "platform/window_emulation.h"

struct NativeContext {};

namespace {

constexpr char kCanvas[] = "#canvas";
constexpr std::uint32_t kKeyF10 = 0x79;

// The browser shows what was drawn on its own refresh: every interval is as good as granted.
bool SetSwapInterval(int) { return true; }

}  // namespace

void PostWebKey(std::uint32_t virtualKey, bool down) {
  // F10 is a system key, as on the desktop.
  const bool system = virtualKey == kKeyF10;
  const std::uint32_t message = system ? (down ? kMsgSysKeyDown : kMsgSysKeyUp) : (down ? kMsgKeyDown : kMsgKeyUp);
  for (PlatformWindow* window : window_emulation::Windows())
    window_emulation::Post(window, message, virtualKey, down ? 1 : static_cast<std::intptr_t>(0xC0000001u));
}

namespace native_windows {

// The page's events reach the queue as they come (PostWebKey), between turns.
void PumpEvents() {}

// A page's program never waits: the page calls again on its next frame.
bool WaitForEvents() { return false; }

bool Show(PlatformWindow*) { return true; }

void Destroy(PlatformWindow*) {}

bool SetPixelFormat(PlatformWindow*, const PixelFormatRequest&) { return true; }

NativeContext* CreateContext(PlatformWindow* window) {
  int width = 0, height = 0;
  window_emulation::RequestedClientSize(*window, &width, &height);
  const std::string failure = OpenCanvasContext(kCanvas, width, height);
  if (failure.empty()) return new NativeContext;
  ShowMessageBox(nullptr, failure.c_str(), "Error", kMessageBoxOk | kMessageBoxIconWarning);
  return nullptr;
}

// The canvas has one context, current from its making to its end.
bool MakeCurrent(PlatformWindow*, NativeContext*) { return true; }

void DeleteContext(NativeContext* context) {
  CloseCanvasContext();
  delete context;
}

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

bool SwapDeviceBuffers(DeviceContextHandle dc) {
  if (!window_emulation::IsLive(dc) || !dc->PixelFormatSet) return false;
  PresentCanvasFrame();
  return true;
}

SwapIntervalFunction LookupSwapIntervalFunction() {
  return window_emulation::CurrentContext() ? SetSwapInterval : nullptr;
}
