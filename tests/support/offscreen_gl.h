#pragma once
// A real OpenGL window drawn offscreen (SDL's offscreen driver on Mesa), made by the show's own
// window layer for a run of the show, for tests that look at pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "show/run_state.h"

struct Rgba {
  std::uint8_t R, G, B, A;
};

class OffscreenGL {
 public:
  explicit OffscreenGL(int width = 800, int height = 600);
  ~OffscreenGL();
  OffscreenGL(const OffscreenGL&) = delete;
  OffscreenGL& operator=(const OffscreenGL&) = delete;

  bool Ok() const { return ok_; }
  DemoRun& Run() { return run_; }
  GLWindow& Window() { return run_.Window; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // The back buffer as drawn so far; (0, 0) is the top-left pixel.
  std::vector<Rgba> ReadPixels() const;
  Rgba Pixel(const std::vector<Rgba>& pixels, int x, int y) const { return pixels[y * width_ + x]; }
  bool SavePng(const std::string& path) const;

 private:
  int width_, height_;
  bool ok_ = false;
  LaunchSettings settings_;
  DemoRun run_;
};
