#pragma once
// What the setup dialog hands to the show.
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

// The setup dialog object as the show reads it, through its settings; null when there is none.
extern LaunchSettings* VorklanDemoSetup;

// Choices beyond the dialog's, from the command line: written by the program entry (or the capture
// tool) before the show starts, read by the show.
struct ShowOptions {
  bool Mute = false;        // the silent output instead of the sound device; the clock runs as ever
  bool KeepAspect = false;  // a 4:3 picture with black bars inside a wider or taller window
};
extern ShowOptions DemoOptions;
