#pragma once
// Shared state of the SDL implementation of the platform layer.
#include <SDL.h>

#include "platform/window_emulation.h"

struct NativeWindow {
  SDL_Window* Window;
};

struct NativeContext {
  SDL_GLContext Context;
};

struct PlatformIcon {
  SDL_Surface* Surface;
};

namespace sdl_platform {

bool EnsureVideo();
// The full-screen mode a pop-up window of that size should take, when a mode switch is active.
bool SwitchedModeFor(int width, int height, SDL_DisplayMode* mode);

}  // namespace sdl_platform
