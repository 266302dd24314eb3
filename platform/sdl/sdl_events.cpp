// The window system's events on SDL, turned into the messages a window procedure receives.
#include "platform/sdl/sdl_internal.h"
#include "platform/signals.h"

using window_emulation::Post;
using window_emulation::PostToEveryWindow;

namespace {

// Windows without a native window have no id to compare and are passed over. Null means the event
// belongs to none of our windows, and the callers drop it.
PlatformWindow* FindWindow(Uint32 nativeId) {
  for (PlatformWindow* w : window_emulation::Windows())
    if (w->Native && SDL_GetWindowID(w->Native->Window) == nativeId) return w;
  return nullptr;
}

// Height goes in the upper 16 bits and width in the lower: 800 by 600 gives 0x02580320. The shift
// is done unsigned, so a height with its top bit set doesn't run into the sign of an int.
std::intptr_t SizeParam(int width, int height) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(height & 0xFFFF) << 16) |
                                    static_cast<std::uint32_t>(width & 0xFFFF));
}

// The ranges rely on SDL numbering letters, digits and F1 to F12 consecutively: F10 gives 0x70 + 9
// = 0x79, the value TranslateKey tests for. Zero means the key has no counterpart here, and its
// event is dropped.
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

void TranslateKey(const SDL_KeyboardEvent& key) {
  PlatformWindow* window = FindWindow(key.windowID);
  const std::uintptr_t vk = VirtualKey(key.keysym.sym);
  if (!window || vk == 0) return;
  const bool system = (key.keysym.mod & KMOD_ALT) || vk == 0x79;  // Alt combinations and F10
  const bool down = key.type == SDL_KEYDOWN;
  const std::uint32_t message = system ? (down ? kMsgSysKeyDown : kMsgSysKeyUp) : (down ? kMsgKeyDown : kMsgKeyUp);
  // A press carries 1; a release has bits 30 and 31 set as well.
  Post(window, message, vk, down ? 1 : static_cast<std::intptr_t>(0xC0000001u));
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
  PlatformWindow* window = FindWindow(event.windowID);
  if (!window) return;
  int w = 0, h = 0;
  if (window->Native) SDL_GetWindowSize(window->Native->Window, &w, &h);
  switch (event.event) {
    // Sent as a system command rather than kMsgClose, so the window procedure sees the request
    // before the default handling turns it into a close.
    case SDL_WINDOWEVENT_CLOSE: Post(window, kMsgSysCommand, kSysCommandClose, 0); break;
    case SDL_WINDOWEVENT_MINIMIZED: Post(window, kMsgSize, kSizeMinimized, 0); break;
    case SDL_WINDOWEVENT_MAXIMIZED: Post(window, kMsgSize, kSizeMaximized, SizeParam(w, h)); break;
    case SDL_WINDOWEVENT_RESTORED: Post(window, kMsgSize, kSizeRestored, SizeParam(w, h)); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // A size change reported while minimized would otherwise tell the window it had been
      // restored.
      if (!(SDL_GetWindowFlags(window->Native->Window) & SDL_WINDOW_MINIMIZED))
        Post(window, kMsgSize, kSizeRestored, SizeParam(event.data1, event.data2));
      break;
    default: break;
  }
}

}  // namespace

namespace native_windows {

// Before video starts this returns without touching the signal flags, so a quit or toggle request
// stays pending until a later call.
void PumpEvents() {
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
  // The request is a flag, not a count: several toggle signals between two calls give each window
  // one message.
  if (TakeToggleRequest()) PostToEveryWindow(kMsgUser + 1);
}

bool WaitForEvents() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  // The null pointer leaves the event in SDL's queue for PumpEvents. Signal handlers only set
  // flags, so the 50 ms limit bounds how long a request waits; true may therefore mean that
  // nothing arrived.
  SDL_WaitEventTimeout(nullptr, 50);  // wakes for window-system events; polls the signal flag
  return true;
}

}  // namespace native_windows
