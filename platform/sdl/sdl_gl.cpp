// Native windows with an OpenGL surface, their contexts and buffer swaps on SDL. The native window
// is made when the window gets its pixel format (SDL needs the surface's attributes before it
// creates the window), or when it is first shown without one.
#include "platform/sdl/sdl_internal.h"

namespace {

void ApplyColourBits(int bits) {
  const int perChannel = bits >= 24 ? 8 : 5;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, perChannel);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, bits == 16 ? 6 : perChannel);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, perChannel);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
}

bool Realize(PlatformWindow* window) {
  if (window->Native) return true;
  if (!sdl_platform::EnsureVideo()) return false;
  const Rect frame = sdl_platform::FrameOf(window->Style);
  const int clientW = window->Outer.Right - window->Outer.Left - frame.Left - frame.Right;
  const int clientH = window->Outer.Bottom - window->Outer.Top - frame.Top - frame.Bottom;
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (window->OpenGL) flags |= SDL_WINDOW_OPENGL;
  if (window->Style & kStylePopup) flags |= SDL_WINDOW_BORDERLESS;
  else flags |= SDL_WINDOW_RESIZABLE;
  if (window->ExStyle & kStyleExTopmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  SDL_DisplayMode mode;
  const bool fullScreen = (window->Style & kStylePopup) && sdl_platform::SwitchedModeFor(clientW, clientH, &mode);
  if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN;
  window->Native =
      SDL_CreateWindow(window->Title.c_str(), window->Outer.Left + frame.Left, window->Outer.Top + frame.Top,
                       clientW > 0 ? clientW : 1, clientH > 0 ? clientH : 1, flags);
  if (!window->Native) return false;
  if (fullScreen) SDL_SetWindowDisplayMode(window->Native, &mode);
  if (window->Icon) SDL_SetWindowIcon(window->Native, window->Icon->Surface);
  return true;
}

bool SetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

}  // namespace

bool ShowPlatformWindow(WindowHandle window, int) {
  if (!window || !Realize(window)) return false;
  SDL_ShowWindow(window->Native);
  return true;
}

bool GetWindowRectangle(WindowHandle window, Rect* outer) {
  if (!window || !window->Native) return false;
  const Rect frame = sdl_platform::FrameOf(window->Style);
  int x, y, w, h;
  SDL_GetWindowPosition(window->Native, &x, &y);
  SDL_GetWindowSize(window->Native, &w, &h);
  *outer = {x - frame.Left, y - frame.Top, x + w + frame.Right, y + h + frame.Bottom};
  return true;
}

bool GetClientSize(WindowHandle window, int* width, int* height) {
  if (!window || !window->Native) return false;
  SDL_GetWindowSize(window->Native, width, height);
  return true;
}

DeviceContextHandle GetDeviceContext(WindowHandle window) { return window; }

bool ReleaseDeviceContext(WindowHandle window, DeviceContextHandle dc) { return window && window == dc; }

int ChoosePixelFormatFor(DeviceContextHandle dc, const PixelFormatRequest* request) {
  if (!dc || !request) return 0;
  const std::uint32_t needed = kPixelDrawToWindow | kPixelSupportOpenGL;
  if ((request->Flags & needed) != needed || request->PixelType != kPixelTypeRgba) return 0;
  return 1;  // the one format we offer: whatever the request describes
}

bool SetPixelFormatOf(DeviceContextHandle dc, int format, const PixelFormatRequest* request) {
  if (!dc || format != 1 || dc->PixelFormatSet || dc->Native) return false;
  if (!sdl_platform::EnsureVideo()) return false;
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (request->Flags & kPixelDoubleBuffer) ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request->DepthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, request->StencilBits);
  ApplyColourBits(request->ColorBits);
  dc->OpenGL = true;
  if (!Realize(dc)) {
    dc->OpenGL = false;
    return false;
  }
  dc->PixelFormatSet = true;
  return true;
}

RenderContextHandle CreateRenderContext(DeviceContextHandle dc) {
  if (!dc || !dc->PixelFormatSet) return nullptr;
  SDL_GLContext context = SDL_GL_CreateContext(dc->Native);
  if (!context) return nullptr;
  return new PlatformContext{context, dc};
}

bool MakeRenderContextCurrent(DeviceContextHandle dc, RenderContextHandle rc) {
  if (!rc) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GL_MakeCurrent(dc ? dc->Native : nullptr, nullptr);
    return true;
  }
  if (!dc || rc->Window != dc) return false;
  return SDL_GL_MakeCurrent(dc->Native, rc->Context) == 0;
}

bool DeleteRenderContext(RenderContextHandle rc) {
  if (!rc) return false;
  SDL_GL_DeleteContext(rc->Context);
  delete rc;
  return true;
}

bool SwapDeviceBuffers(DeviceContextHandle dc) {
  if (!dc || !dc->Native) return false;
  SDL_GL_SwapWindow(dc->Native);
  return true;
}

SwapIntervalFunction LookupSwapIntervalFunction() {
  if (!SDL_GL_GetCurrentContext()) return nullptr;
  // Offered when the driver accepts an interval: setting the one in force changes nothing.
  return SDL_GL_SetSwapInterval(SDL_GL_GetSwapInterval()) == 0 ? SetSwapInterval : nullptr;
}
