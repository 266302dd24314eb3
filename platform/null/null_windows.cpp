// Window classes, windows, their messages and their OpenGL surfaces, all in memory.
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "platform/null/null_internal.h"

namespace {

struct RegisteredClass {
  std::string Name;
  WindowClass Class;
};

std::vector<RegisteredClass> g_classes;
std::vector<PlatformWindow*> g_windows;
std::deque<WindowMessage> g_queue;
PlatformContext* g_current = nullptr;
int g_swapInterval = 0;

RegisteredClass* FindClass(const char* name) {
  for (RegisteredClass& c : g_classes)
    if (c.Name == name) return &c;
  return nullptr;
}

bool Matches(const WindowMessage& m, WindowHandle window, std::uint32_t lo, std::uint32_t hi) {
  if (window && m.Window != window) return false;
  if (lo == 0 && hi == 0) return true;
  return m.Message >= lo && m.Message <= hi;
}

bool SetSwapInterval(int interval) {
  g_swapInterval = interval;
  return true;
}

}  // namespace

namespace null_platform {

bool IsLive(WindowHandle window) {
  return window && std::find(g_windows.begin(), g_windows.end(), window) != g_windows.end();
}

Rect FrameOf(std::uint32_t style) {
  if (style & kStylePopup) return {0, 0, 0, 0};
  return {8, 31, 8, 8};
}

}  // namespace null_platform

using null_platform::IsLive;

ModuleInstance CurrentModuleInstance() {
  static int anchor;
  return &anchor;
}

bool RegisterWindowClass(const WindowClass& windowClass) {
  if (!windowClass.ClassName || FindClass(windowClass.ClassName)) return false;
  g_classes.push_back({windowClass.ClassName, windowClass});
  g_classes.back().Class.ClassName = g_classes.back().Name.c_str();
  return true;
}

bool UnregisterWindowClass(const char* className, ModuleInstance) {
  return std::erase_if(g_classes, [className](const RegisteredClass& c) { return c.Name == className; }) > 0;
}

bool AdjustWindowRectangle(Rect* rect, std::uint32_t style, bool, std::uint32_t) {
  const Rect frame = null_platform::FrameOf(style);
  rect->Left -= frame.Left;
  rect->Top -= frame.Top;
  rect->Right += frame.Right;
  rect->Bottom += frame.Bottom;
  return true;
}

WindowHandle CreatePlatformWindow(std::uint32_t exStyle, const char* className, const char* title, std::uint32_t style,
                                  int x, int y, int width, int height, ModuleInstance, void* createParam) {
  RegisteredClass* windowClass = FindClass(className);
  if (!windowClass) return nullptr;
  auto* window = new PlatformWindow;
  window->Procedure = windowClass->Class.Procedure;
  window->Title = title ? title : "";
  window->Style = style;
  window->ExStyle = exStyle;
  window->Outer = {x, y, x + width, y + height};
  g_windows.push_back(window);
  CreationParameters params{createParam};
  SendWindowMessage(window, kMsgNcCreate, 0, reinterpret_cast<std::intptr_t>(&params));
  SendWindowMessage(window, kMsgCreate, 0, reinterpret_cast<std::intptr_t>(&params));
  return window;
}

bool DestroyPlatformWindow(WindowHandle window) {
  if (!IsLive(window)) return false;
  std::erase(g_windows, window);
  std::erase_if(g_queue, [window](const WindowMessage& m) { return m.Window == window; });
  if (g_current && g_current->Window == window) g_current = nullptr;
  delete window;
  return true;
}

bool ShowPlatformWindow(WindowHandle window, int) {
  if (!IsLive(window)) return false;
  window->Shown = true;
  return true;
}

void SetWindowUserData(WindowHandle window, void* data) {
  if (IsLive(window)) window->UserData = data;
}

void* GetWindowUserData(WindowHandle window) { return IsLive(window) ? window->UserData : nullptr; }

bool GetWindowRectangle(WindowHandle window, Rect* outer) {
  if (!IsLive(window)) return false;
  *outer = window->Outer;
  return true;
}

bool GetClientSize(WindowHandle window, int* width, int* height) {
  if (!IsLive(window)) return false;
  const Rect frame = null_platform::FrameOf(window->Style);
  *width = window->Outer.Right - window->Outer.Left - frame.Left - frame.Right;
  *height = window->Outer.Bottom - window->Outer.Top - frame.Top - frame.Bottom;
  return true;
}

bool PeekWindowMessage(WindowMessage* message, WindowHandle window, std::uint32_t filterMin, std::uint32_t filterMax,
                       std::uint32_t remove) {
  for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
    if (!Matches(*it, window, filterMin, filterMax)) continue;
    *message = *it;
    if (remove & kPeekRemove) g_queue.erase(it);
    return true;
  }
  return false;
}

bool TranslateWindowMessage(const WindowMessage*) { return false; }

MessageResult DispatchWindowMessage(const WindowMessage* message) {
  if (!IsLive(message->Window)) return 0;
  return message->Window->Procedure(message->Window, message->Message, message->WParam, message->LParam);
}

// Nothing comes from outside: what is not queued now never will be.
bool WaitWindowMessage() { return !g_queue.empty(); }

bool PostWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (!IsLive(window)) return false;
  g_queue.push_back({window, message, wParam, lParam});
  return true;
}

MessageResult SendWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam) {
  if (!IsLive(window) || !window->Procedure) return 0;
  return window->Procedure(window, message, wParam, lParam);
}

MessageResult DefaultWindowProcedure(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
  switch (message) {
    case kMsgSysKeyDown:
      if (wParam == kKeyF4) SendWindowMessage(window, kMsgSysCommand, kSysCommandClose, 0);
      return 0;
    case kMsgSysCommand:
      if ((wParam & 0xFFF0) == kSysCommandClose) SendWindowMessage(window, kMsgClose, 0, 0);
      return 0;
    case kMsgClose: DestroyPlatformWindow(window); return 0;
    default: return 0;
  }
}

DeviceContextHandle GetDeviceContext(WindowHandle window) { return IsLive(window) ? window : nullptr; }

bool ReleaseDeviceContext(WindowHandle window, DeviceContextHandle dc) { return window && window == dc; }

int ChoosePixelFormatFor(DeviceContextHandle dc, const PixelFormatRequest* request) {
  if (!dc || !request) return 0;
  const std::uint32_t needed = kPixelDrawToWindow | kPixelSupportOpenGL;
  if ((request->Flags & needed) != needed || request->PixelType != kPixelTypeRgba) return 0;
  return 1;
}

bool SetPixelFormatOf(DeviceContextHandle dc, int format, const PixelFormatRequest*) {
  if (!IsLive(dc) || format != 1 || dc->PixelFormatSet || !null_platform::OpenGLAvailable()) return false;
  dc->PixelFormatSet = true;
  return true;
}

RenderContextHandle CreateRenderContext(DeviceContextHandle dc) {
  if (!IsLive(dc) || !dc->PixelFormatSet) return nullptr;
  return new PlatformContext{dc};
}

bool MakeRenderContextCurrent(DeviceContextHandle dc, RenderContextHandle rc) {
  if (!rc) {
    g_current = nullptr;
    return true;
  }
  if (!dc || rc->Window != dc) return false;
  g_current = rc;
  return true;
}

bool DeleteRenderContext(RenderContextHandle rc) {
  if (!rc) return false;
  if (g_current == rc) g_current = nullptr;
  delete rc;
  return true;
}

bool SwapDeviceBuffers(DeviceContextHandle dc) { return IsLive(dc) && dc->PixelFormatSet; }

SwapIntervalFunction LookupSwapIntervalFunction() { return g_current ? SetSwapInterval : nullptr; }
