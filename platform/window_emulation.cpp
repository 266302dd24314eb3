/*
 * Plays the part of a window system in memory, with registered classes, live windows and one
 * message queue shared by all windows, while native_windows does the real work underneath.
 * PumpEvents fills the queue through Post, PeekWindowMessage copies a message out, and
 * DispatchWindowMessage hands it to the window's procedure. SendWindowMessage skips the queue and
 * calls the procedure at once. A window's handle doubles as its device context, and it needs a
 * pixel format before a render context can be created for it. The shared state is plain globals
 * without a lock.
 */
#include "platform/window_emulation.h"

#include <algorithm>
#include <deque>

namespace {

// The frame a decorated window gets around its client area.
constexpr int kBorderWidth = 8;
constexpr int kTitleBarHeight = 23;

// The one pixel format offered: whatever an RGBA request for a window with OpenGL describes.
constexpr int kOfferedPixelFormat = 1;

// Name owns the text, so a class can be found after the caller's string is gone.
struct RegisteredClass {
  std::string Name;
  WindowClass Class;
};

std::vector<RegisteredClass> g_classes;
std::vector<PlatformWindow*> g_windows;
std::deque<WindowMessage> g_queue;
PlatformContext* g_current = nullptr;

// The result points into g_classes, so adding or removing a class may invalidate it.
RegisteredClass* FindClass(const char* name) {
  for (RegisteredClass& c : g_classes)
    if (c.Name == name) return &c;
  return nullptr;
}

// A null window matches every message, and a range of 0 to 0 means no filter. Otherwise both ends
// count: lo 5 and hi 7 accept 5, 6 and 7.
bool Matches(const WindowMessage& m, WindowHandle window, std::uint32_t lo, std::uint32_t hi) {
  if (window && m.Window != window) return false;
  if (lo == 0 && hi == 0) return true;
  return m.Message >= lo && m.Message <= hi;
}

}  // namespace

namespace window_emulation {

// The four members are thicknesses, not a position. A decorated window gets 8 at the left, right
// and bottom, and 23 + 8 = 31 at the top.
Rect FrameOf(std::uint32_t style) {
  if (style & kStylePopup) return {0, 0, 0, 0};
  return {kBorderWidth, kTitleBarHeight + kBorderWidth, kBorderWidth, kBorderWidth};
}

// Undoes AdjustWindowRectangle: a decorated window 656 by 519 outside has a client area of 656 -
// 16 = 640 by 519 - 39 = 480.
void RequestedClientSize(const PlatformWindow& window, int* width, int* height) {
  const Rect frame = FrameOf(window.Style);
  *width = window.Outer.Right - window.Outer.Left - frame.Left - frame.Right;
  *height = window.Outer.Bottom - window.Outer.Top - frame.Top - frame.Bottom;
}

const std::vector<PlatformWindow*>& Windows() { return g_windows; }

// Compares the handle with the list and never reads through it, so it can be asked about a window
// that has already been deleted.
bool IsLive(WindowHandle window) {
  return window && std::find(g_windows.begin(), g_windows.end(), window) != g_windows.end();
}

PlatformContext* CurrentContext() { return g_current; }

void Post(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  // Messages leave in the order they came, except where a peek's filter passes over some.
  g_queue.push_back({window, message, wParam, lParam});
}

void PostToEveryWindow(std::uint32_t message) {
  for (PlatformWindow* w : g_windows) Post(w, message, 0, 0);
}

}  // namespace window_emulation

using window_emulation::IsLive;

ModuleInstance CurrentModuleInstance() {
  // Only the address matters: it is a non-null value that stays the same for the whole run.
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

// Works outwards from the client area: for a decorated window {0, 0, 640, 480} becomes {-8, -31,
// 648, 488}. The menu flag and extended style have no effect.
bool AdjustWindowRectangle(Rect* rect, std::uint32_t style, bool, std::uint32_t) {
  const Rect frame = window_emulation::FrameOf(style);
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
  window->Icon = windowClass->Class.Icon;
  window->Title = title ? title : "";
  window->Style = style;
  window->ExStyle = exStyle;
  window->Outer = {x, y, x + width, y + height};
  // Must come before the two sends below, because SendWindowMessage ignores a window that is not
  // in the list.
  g_windows.push_back(window);
  // Lives on the stack, so the procedure may use the record only during these two calls and must
  // keep the inner pointer if it needs it later.
  CreationParameters params{createParam};
  SendWindowMessage(window, kMsgNcCreate, 0, reinterpret_cast<std::intptr_t>(&params));
  SendWindowMessage(window, kMsgCreate, 0, reinterpret_cast<std::intptr_t>(&params));
  return window;
}

// The order matters: the context is released and the native window let go while the object still
// exists, and it is deleted last.
bool DestroyPlatformWindow(WindowHandle window) {
  if (!IsLive(window)) return false;
  // A context cannot stay current on a window that is gone.
  if (g_current && g_current->Window == window) MakeRenderContextCurrent(window, nullptr);
  native_windows::Destroy(window);
  std::erase(g_windows, window);
  // Queued messages hold the raw pointer. Left behind, they could reach a later window that
  // happens to get the same address.
  std::erase_if(g_queue, [window](const WindowMessage& m) { return m.Window == window; });
  delete window;
  return true;
}

bool ShowPlatformWindow(WindowHandle window, int) { return IsLive(window) && native_windows::Show(window); }

void SetWindowUserData(WindowHandle window, void* data) {
  if (IsLive(window)) window->UserData = data;
}

void* GetWindowUserData(WindowHandle window) { return IsLive(window) ? window->UserData : nullptr; }

bool PeekWindowMessage(WindowMessage* message, WindowHandle window, std::uint32_t filterMin, std::uint32_t filterMax,
                       std::uint32_t remove) {
  native_windows::PumpEvents();
  for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
    // Messages that do not match keep their place for a later peek.
    if (!Matches(*it, window, filterMin, filterMax)) continue;
    *message = *it;
    // The iterator is dead after this, which is why the function returns straight away.
    if (remove & kPeekRemove) g_queue.erase(it);
    return true;
  }
  return false;
}

bool TranslateWindowMessage(const WindowMessage*) { return false; }  // no character messages needed

MessageResult DispatchWindowMessage(const WindowMessage* message) {
  // The window may have been destroyed between the peek and this call, since the caller holds its
  // own copy of the message.
  if (!IsLive(message->Window)) return 0;
  return message->Window->Procedure(message->Window, message->Message, message->WParam, message->LParam);
}

bool WaitWindowMessage() {
  for (;;) {
    // Pumped before the queue is checked, so events that have already arrived are not slept
    // through. Waking up need not yield a message, hence the loop.
    native_windows::PumpEvents();
    if (!g_queue.empty()) return true;
    if (!native_windows::WaitForEvents()) return false;
  }
}

bool PostWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (!IsLive(window)) return false;
  window_emulation::Post(window, message, wParam, lParam);
  return true;
}

MessageResult SendWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam) {
  if (!IsLive(window) || !window->Procedure) return 0;
  return window->Procedure(window, message, wParam, lParam);
}

// Alt+F4 goes step by step: key, system command, close, destroy. Each step but the last is sent
// through the window's own procedure, which can therefore stop the chain, for instance by handling
// kMsgClose itself.
MessageResult DefaultWindowProcedure(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
  switch (message) {
    case kMsgSysKeyDown:
      if (wParam == kKeyF4) SendWindowMessage(window, kMsgSysCommand, kSysCommandClose, 0);
      return 0;
    case kMsgSysCommand:
      // The low four bits are masked off, so they play no part in recognising the command.
      if ((wParam & 0xFFF0) == kSysCommandClose) SendWindowMessage(window, kMsgClose, 0, 0);
      return 0;
    case kMsgClose: DestroyPlatformWindow(window); return 0;
    default: return 0;
  }
}

DeviceContextHandle GetDeviceContext(WindowHandle window) { return IsLive(window) ? window : nullptr; }

// Nothing is freed, as the device context is the window itself; the result only says whether the
// two belong together.
bool ReleaseDeviceContext(WindowHandle window, DeviceContextHandle dc) { return window && window == dc; }

int ChoosePixelFormatFor(DeviceContextHandle dc, const PixelFormatRequest* request) {
  if (!dc || !request) return 0;
  const std::uint32_t needed = kPixelDrawToWindow | kPixelSupportOpenGL;
  // Both flags must be present. Colour, depth and other sizes are not judged here but reach the
  // backend in SetPixelFormatOf.
  if ((request->Flags & needed) != needed || request->PixelType != kPixelTypeRgba) return 0;
  return kOfferedPixelFormat;
}

bool SetPixelFormatOf(DeviceContextHandle dc, int format, const PixelFormatRequest* request) {
  // A window's format can be set once. If the backend fails, PixelFormatSet stays false and
  // another attempt is allowed.
  if (!IsLive(dc) || format != kOfferedPixelFormat || !request || dc->PixelFormatSet) return false;
  dc->PixelFormatSet = native_windows::SetPixelFormat(dc, *request);
  return dc->PixelFormatSet;
}

RenderContextHandle CreateRenderContext(DeviceContextHandle dc) {
  if (!IsLive(dc) || !dc->PixelFormatSet) return nullptr;
  NativeContext* native = native_windows::CreateContext(dc);
  // The wrapper belongs to the caller until DeleteRenderContext frees it along with the native
  // context.
  return native ? new PlatformContext{dc, native} : nullptr;
}

bool MakeRenderContextCurrent(DeviceContextHandle dc, RenderContextHandle rc) {
  if (!rc) {
    native_windows::MakeCurrent(dc, nullptr);
    g_current = nullptr;
    return true;
  }
  // A context works only with the window it was created for. On failure g_current keeps its former
  // value.
  if (!dc || rc->Window != dc || !native_windows::MakeCurrent(dc, rc->Native)) return false;
  g_current = rc;
  return true;
}

bool DeleteRenderContext(RenderContextHandle rc) {
  if (!rc) return false;
  // Cleared before the delete, so CurrentContext never hands out the freed object.
  if (g_current == rc) g_current = nullptr;
  native_windows::DeleteContext(rc->Native);
  delete rc;
  return true;
}
