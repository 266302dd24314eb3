// Window classes, windows and their messages on SDL.
#include <algorithm>
#include <deque>
#include <string>

#include "platform/sdl/sdl_internal.h"
#include "platform/signals.h"

namespace {

struct RegisteredClass {
  std::string Name;
  WindowClass Class;
};

std::vector<RegisteredClass> g_classes;
// Holds the windows from creation to destruction. Being in this list is what makes a handle live.
std::vector<PlatformWindow*> g_windows;
// Posted messages in order of arrival. Sent messages bypass it and go straight to the procedure.
std::deque<WindowMessage> g_queue;

// The pointer leads into the vector, so it holds only until a class is registered or removed.
RegisteredClass* FindClass(const char* name) {
  for (RegisteredClass& c : g_classes)
    if (c.Name == name) return &c;
  return nullptr;
}

// Compares addresses without reading through the handle, so a handle whose window has been deleted
// can still be passed in and is refused.
bool IsLive(WindowHandle window) {
  return window && std::find(g_windows.begin(), g_windows.end(), window) != g_windows.end();
}

// 640 by 480 gives 0x01E00280: height above, width below. Masking to 16 bits keeps one from
// spilling into the other.
std::intptr_t SizeParam(int width, int height) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(height & 0xFFFF) << 16) |
                                    static_cast<std::uint32_t>(width & 0xFFFF));
}

// SDL's letter codes are lower case and come out as capitals, so the C key gives 'A' + 2 = 'C'
// whether or not Shift is held. Left and right modifiers share one value, as do Return and the
// keypad's Enter.
std::uintptr_t VirtualKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + (key - SDLK_F1);
  switch (key) {
    case SDLK_ESCAPE: return kKeyEscape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 0x0D;
    case SDLK_SPACE: return 0x20;
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 0x11;
    case SDLK_LALT:
    case SDLK_RALT: return 0x12;
    default: return 0;
  }
}

// Doesn't check the handle: callers pass windows from the list or check them first.
void Post(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  g_queue.push_back({window, message, wParam, lParam});
}

// Only queues, so no procedure runs during the loop and the window list can't change under it.
void PostToEveryWindow(std::uint32_t message) {
  for (PlatformWindow* w : g_windows) Post(w, message, 0, 0);
}

void TranslateKey(const SDL_KeyboardEvent& key) {
  PlatformWindow* window = sdl_platform::FindWindow(key.windowID);
  const std::uintptr_t vk = VirtualKey(key.keysym.sym);
  if (!window || vk == 0) return;
  // Alt turns a key into a system key, which is how Alt+F4 reaches DefaultWindowProcedure as
  // kMsgSysKeyDown.
  const bool system = (key.keysym.mod & KMOD_ALT) || vk == 0x79;  // Alt combinations and F10
  const bool down = key.type == SDL_KEYDOWN;
  const std::uint32_t message = system ? (down ? kMsgSysKeyDown : kMsgSysKeyUp) : (down ? kMsgKeyDown : kMsgKeyUp);
  Post(window, message, vk, down ? 1 : static_cast<std::intptr_t>(0xC0000001u));
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
  PlatformWindow* window = sdl_platform::FindWindow(event.windowID);
  if (!window) return;
  int w = 0, h = 0;
  if (window->Native) SDL_GetWindowSize(window->Native, &w, &h);
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: Post(window, kMsgSysCommand, kSysCommandClose, 0); break;
    case SDL_WINDOWEVENT_MINIMIZED: Post(window, kMsgSize, kSizeMinimized, 0); break;
    case SDL_WINDOWEVENT_MAXIMIZED: Post(window, kMsgSize, kSizeMaximized, SizeParam(w, h)); break;
    case SDL_WINDOWEVENT_RESTORED: Post(window, kMsgSize, kSizeRestored, SizeParam(w, h)); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // SDL can change the size of a minimized window; reporting that as restored would contradict
      // the minimized message.
      if (!(SDL_GetWindowFlags(window->Native) & SDL_WINDOW_MINIMIZED))
        Post(window, kMsgSize, kSizeRestored, SizeParam(event.data1, event.data2));
      break;
    default: break;
  }
}

// Moves what the window system has for us into the message queue.
void PumpEvents() {
  // Signal flags are left alone too until video runs, so their requests aren't lost.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: TranslateKey(event.key); break;
      case SDL_WINDOWEVENT: TranslateWindowEvent(event.window); break;
      case SDL_QUIT: PostToEveryWindow(kMsgClose); break;  // SIGINT or SIGTERM, where SDL caught them
      default: break;
    }
  }
  // A quit signal asks every window to close, as its close button would.
  if (TakeQuitSignal() != 0) PostToEveryWindow(kMsgClose);
  if (TakeToggleRequest()) PostToEveryWindow(kMsgUser + 1);
}

// A null window accepts messages for every window, and a range of 0 to 0 accepts every message.
// Otherwise both ends are included, so equal bounds select a single message.
bool Matches(const WindowMessage& m, WindowHandle window, std::uint32_t lo, std::uint32_t hi) {
  if (window && m.Window != window) return false;
  if (lo == 0 && hi == 0) return true;
  return m.Message >= lo && m.Message <= hi;
}

}  // namespace

namespace sdl_platform {

std::vector<PlatformWindow*>& Windows() { return g_windows; }

PlatformWindow* FindWindow(Uint32 nativeId) {
  for (PlatformWindow* w : g_windows)
    if (w->Native && SDL_GetWindowID(w->Native) == nativeId) return w;
  return nullptr;
}

// Run when a window is destroyed, so that no queued message keeps a pointer to freed memory.
void ForgetWindowMessages(WindowHandle window) {
  std::erase_if(g_queue, [window](const WindowMessage& m) { return m.Window == window; });
}

}  // namespace sdl_platform

ModuleInstance CurrentModuleInstance() {
  // Only the address matters: it is non-null and the same on every call.
  static int anchor;
  return &anchor;
}

bool RegisterWindowClass(const WindowClass& windowClass) {
  // The null test comes first because FindClass compares the name as text. A name already
  // registered is refused, leaving the earlier class in force.
  if (!windowClass.ClassName || FindClass(windowClass.ClassName)) return false;
  g_classes.push_back({windowClass.ClassName, windowClass});
  g_classes.back().Class.ClassName = g_classes.back().Name.c_str();
  return true;
}

// True only if a class was removed. Existing windows carry on, as they took their own copies of
// the procedure and icon when created.
bool UnregisterWindowClass(const char* className, ModuleInstance) {
  const auto before = g_classes.size();
  std::erase_if(g_classes, [className](const RegisteredClass& c) { return c.Name == className; });
  return g_classes.size() != before;
}

// Grows a client rectangle to the outer one: with 8 of frame left and right, 0 to 640 becomes -8
// to 648. This goes with CreatePlatformWindow, whose width and height include the frame.
bool AdjustWindowRectangle(Rect* rect, std::uint32_t style, bool, std::uint32_t) {
  const Rect frame = sdl_platform::FrameOf(style);
  rect->Left -= frame.Left;
  rect->Top -= frame.Top;
  rect->Right += frame.Right;
  rect->Bottom += frame.Bottom;
  return true;
}

// Fails for an unregistered class. The procedure runs twice before the handle is returned, so it
// must take the window from its own argument, not from the caller's variable.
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
  // Must come before the creation messages: SendWindowMessage ignores windows that aren't in the
  // list.
  g_windows.push_back(window);
  // A toggle asked for while no window was there to take it is dropped.
  if (g_windows.size() == 1) TakeToggleRequest();
  // Lives on the stack, so a procedure may read it during the two creation messages but must not
  // keep its address.
  CreationParameters params{createParam};
  SendWindowMessage(window, kMsgNcCreate, 0, reinterpret_cast<std::intptr_t>(&params));
  SendWindowMessage(window, kMsgCreate, 0, reinterpret_cast<std::intptr_t>(&params));
  return window;
}

// A second call with the same handle finds it gone from the list and returns false.
bool DestroyPlatformWindow(WindowHandle window) {
  if (!IsLive(window)) return false;
  if (window->Native) SDL_DestroyWindow(window->Native);
  // The window leaves the list and the queue before it is deleted, so neither is left with a
  // dangling pointer.
  std::erase(g_windows, window);
  sdl_platform::ForgetWindowMessages(window);
  delete window;
  return true;
}

void SetWindowUserData(WindowHandle window, void* data) {
  if (IsLive(window)) window->UserData = data;
}

void* GetWindowUserData(WindowHandle window) { return IsLive(window) ? window->UserData : nullptr; }

// Takes in fresh events first, then returns the oldest message that passes the filter; older ones
// that don't pass keep their place. Returns at once with false if none does.
bool PeekWindowMessage(WindowMessage* message, WindowHandle window, std::uint32_t filterMin, std::uint32_t filterMax,
                       std::uint32_t remove) {
  PumpEvents();
  for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
    if (!Matches(*it, window, filterMin, filterMax)) continue;
    *message = *it;
    // Without the remove flag the message stays, and the next matching peek returns it again.
    // Erasing invalidates the iterator, so the copy is made before and the loop ends here.
    if (remove & kPeekRemove) g_queue.erase(it);
    return true;
  }
  return false;
}

bool TranslateWindowMessage(const WindowMessage*) { return false; }  // no character messages needed

MessageResult DispatchWindowMessage(const WindowMessage* message) {
  // The caller's copy of a message can outlive its window, since destruction clears just the
  // queue.
  if (!IsLive(message->Window)) return 0;
  return message->Window->Procedure(message->Window, message->Message, message->WParam, message->LParam);
}

// True leaves the message queued for PeekWindowMessage to fetch. False means the queue is empty
// and video isn't running, where waiting would have no event to end it. A wake-up alone isn't
// enough: an event may translate to no message, so the loop looks again.
bool WaitWindowMessage() {
  for (;;) {
    PumpEvents();
    if (!g_queue.empty()) return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    SDL_WaitEventTimeout(nullptr, 50);  // wakes for window-system events; polls the signal flag
  }
}

bool PostWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (!IsLive(window)) return false;
  Post(window, message, wParam, lParam);
  return true;
}

// Runs the procedure before returning, ahead of anything queued. The procedure may destroy the
// window, so the handle isn't used after the call.
MessageResult SendWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam) {
  if (!IsLive(window) || !window->Procedure) return 0;
  return window->Procedure(window, message, wParam, lParam);
}

// Closing goes step by step through the window's own procedure: Alt+F4 sends a close command, that
// sends kMsgClose, and that destroys the window. A procedure can stop the chain at any step by
// handling the message itself.
MessageResult DefaultWindowProcedure(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
  switch (message) {
    case kMsgSysKeyDown:
      if (wParam == kKeyF4) SendWindowMessage(window, kMsgSysCommand, kSysCommandClose, 0);
      return 0;
    case kMsgSysCommand:
      // The low four bits are ignored, so the close command is recognised whatever they hold.
      if ((wParam & 0xFFF0) == kSysCommandClose) SendWindowMessage(window, kMsgClose, 0, 0);
      return 0;
    // The window is deleted here, so callers up the chain must not touch it once this returns.
    case kMsgClose: DestroyPlatformWindow(window); return 0;
    default: return 0;
  }
}
