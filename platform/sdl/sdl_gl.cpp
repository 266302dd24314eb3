// Native windows with an OpenGL surface, their contexts and buffer swaps on SDL. The native window
// is made when the window gets its pixel format (SDL needs the surface's attributes before it
// creates the window), or when it is first shown without one.
#include "platform/sdl/sdl_internal.h"
#include "platform/signals.h"

namespace {

// From 24 bits up each channel asks for 8; 16 splits into 5, 6 and 5, with the extra bit on green;
// other depths below 24 ask for 5 each.
void ApplyColourBits(int bits) {
  const int perChannel = bits >= 24 ? 8 : 5;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, perChannel);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, bits == 16 ? 6 : perChannel);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, perChannel);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
}

// Makes the native window once; later calls succeed and leave it as it is. The openGL argument
// thus counts on the first call alone, and a window shown before it has a pixel format stays
// without an OpenGL surface.
bool Realize(PlatformWindow* window, bool openGL) {
  if (window->Native) return true;
  if (!sdl_platform::EnsureVideo()) return false;
  const Rect frame = window_emulation::FrameOf(window->Style);
  int clientW, clientH;
  window_emulation::RequestedClientSize(*window, &clientW, &clientH);
  // Created hidden, so that a window made for its pixel format stays off the screen until Show.
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (openGL) flags |= SDL_WINDOW_OPENGL;
  if (window->Style & kStylePopup) flags |= SDL_WINDOW_BORDERLESS;
  else flags |= SDL_WINDOW_RESIZABLE;
  if (window->ExStyle & kStyleExTopmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  SDL_DisplayMode mode;
  // The mode is filled in just when this is true, so it must not be read otherwise. A pop-up
  // qualifies only if its client size equals the switched mode's width and height exactly.
  const bool fullScreen = (window->Style & kStylePopup) && sdl_platform::SwitchedModeFor(clientW, clientH, &mode);
  if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN;
  // Outer includes the frame while SDL places the client area, hence the added frame widths: an
  // outer left of 100 with a frame of 8 puts the client at 108. A client size of zero or less
  // becomes one pixel.
  SDL_Window* native =
      SDL_CreateWindow(window->Title.c_str(), window->Outer.Left + frame.Left, window->Outer.Top + frame.Top,
                       clientW > 0 ? clientW : 1, clientH > 0 ? clientH : 1, flags);
  if (!native) return false;
  if (fullScreen) SDL_SetWindowDisplayMode(native, &mode);
  if (window->Icon) SDL_SetWindowIcon(native, window->Icon->Surface);
  window->Native = new NativeWindow{native};
  return true;
}

bool SetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

}  // namespace

namespace native_windows {

bool Show(PlatformWindow* window) {
  if (!Realize(window, false)) return false;
  // A toggle asked for while no window was there to take it is dropped.
  if (window_emulation::Windows().size() == 1) TakeToggleRequest();
  SDL_ShowWindow(window->Native->Window);
  return true;
}

// Clearing the pointer makes a second call do nothing and lets Realize build a new native window
// later.
void Destroy(PlatformWindow* window) {
  if (!window->Native) return;
  SDL_DestroyWindow(window->Native->Window);
  delete window->Native;
  window->Native = nullptr;
}

// Fails once a native window exists, since its surface can no longer change.
bool SetPixelFormat(PlatformWindow* window, const PixelFormatRequest& request) {
  if (window->Native || !sdl_platform::EnsureVideo()) return false;
  // Keeps attributes set for an earlier window from carrying over into this one.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (request.Flags & kPixelDoubleBuffer) ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request.DepthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, request.StencilBits);
  ApplyColourBits(request.ColorBits);
  return Realize(window, true);
}

// The window must already have its native window. The caller owns the result and releases it with
// DeleteContext.
NativeContext* CreateContext(PlatformWindow* window) {
  SDL_GLContext context = SDL_GL_CreateContext(window->Native->Window);
  return context ? new NativeContext{context} : nullptr;
}

bool MakeCurrent(PlatformWindow* window, NativeContext* context) {
  // A null context releases the current one. The window isn't read on this path, so it may be null
  // too, and success is reported even when video isn't running.
  if (!context) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GL_MakeCurrent(nullptr, nullptr);
    return true;
  }
  return SDL_GL_MakeCurrent(window->Native->Window, context->Context) == 0;
}

void DeleteContext(NativeContext* context) {
  SDL_GL_DeleteContext(context->Context);
  delete context;
}

}  // namespace native_windows

// Works back from the client area to the outer rectangle, the reverse of the placement in Realize:
// a client at 108, 640 wide, with 8 of frame on both sides spans 100 to 756. Fails until the
// native window exists.
bool GetWindowRectangle(WindowHandle window, Rect* outer) {
  if (!window_emulation::IsLive(window) || !window->Native) return false;
  const Rect frame = window_emulation::FrameOf(window->Style);
  int x, y, w, h;
  SDL_GetWindowPosition(window->Native->Window, &x, &y);
  SDL_GetWindowSize(window->Native->Window, &w, &h);
  *outer = {x - frame.Left, y - frame.Top, x + w + frame.Right, y + h + frame.Bottom};
  return true;
}

bool GetClientSize(WindowHandle window, int* width, int* height) {
  if (!window_emulation::IsLive(window) || !window->Native) return false;
  SDL_GetWindowSize(window->Native->Window, width, height);
  return true;
}

bool SwapDeviceBuffers(DeviceContextHandle dc) {
  if (!window_emulation::IsLive(dc) || !dc->Native) return false;
  SDL_GL_SwapWindow(dc->Native->Window);
  return true;
}

SwapIntervalFunction LookupSwapIntervalFunction() {
  // The interval belongs to the current context, so without one there is nothing to test.
  if (!SDL_GL_GetCurrentContext()) return nullptr;
  // Offered when the driver accepts an interval: setting the one in force changes nothing.
  return SDL_GL_SetSwapInterval(SDL_GL_GetSwapInterval()) == 0 ? SetSwapInterval : nullptr;
}
