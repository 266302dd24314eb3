#pragma once
// Shared state of the SDL implementation of the platform layer.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/platform.h"

struct PlatformWindow {
  WindowProcedure Procedure = nullptr;
  void* UserData = nullptr;
  std::string Title;
  std::uint32_t Style = 0;
  std::uint32_t ExStyle = 0;
  Rect Outer{};  // as requested at creation
  IconHandle Icon = nullptr;
  bool PixelFormatSet = false;
  bool OpenGL = false;  // the native window carries an OpenGL surface
  SDL_Window* Native = nullptr;
};

struct PlatformContext {
  SDL_GLContext Context;
  PlatformWindow* Window;
};

struct PlatformIcon {
  SDL_Surface* Surface;
};

namespace sdl_platform {

bool EnsureVideo();
std::vector<PlatformWindow*>& Windows();
PlatformWindow* FindWindow(Uint32 nativeId);
// The borders the platform reports around a decorated window's client area.
Rect FrameOf(std::uint32_t style);
// The full-screen mode a pop-up window of that size should take, when a mode switch is active.
bool SwitchedModeFor(int width, int height, SDL_DisplayMode* mode);
void ForgetWindowMessages(WindowHandle window);

}  // namespace sdl_platform
