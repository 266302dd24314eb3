#pragma once
// What the show is started with: the setup dialog's settings, and the command line's choices
// beyond them.
#include <cstdint>

struct LaunchSettings {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t RefreshRate = 0;
  std::int32_t BitsPerPixel = 0;
  bool VerticalSync = false;
  bool Windowed = false;
  bool Cancelled = false;  // left the dialog without "Demo!"
};

struct ShowOptions {
  bool Mute = false;        // the silent output instead of the sound device; the clock runs as ever
  bool KeepAspect = false;  // a 4:3 picture with black bars inside a wider or taller window
};
