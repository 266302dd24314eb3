// A small RGB canvas for the preview sheets: anti-aliased lines, pictures pasted in, PNG out.
#pragma once

#include <string>
#include <vector>

namespace strokes {

struct Rgb {
  float r = 0.0f, g = 0.0f, b = 0.0f;
};

struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;

  Canvas(int w, int h, Rgb fill);
  Rgb& At(int x, int y) { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
  const Rgb& At(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// A line `lineWidth` pixels wide blended over the canvas with the given opacity.
void DrawLine(Canvas& canvas, double x0, double y0, double x1, double y1, double lineWidth, Rgb colour, double alpha);

void FillRect(Canvas& canvas, int x, int y, int w, int h, Rgb colour);

// Reads an 8-bit RGB or RGBA PNG (alpha ignored). Throws on failure.
Canvas ReadPng(const std::string& path);

// Pastes `picture` scaled (box filter) into the square at (x, y) of side `size`, dimmed by `dim`.
void PastePicture(Canvas& canvas, const Canvas& picture, int x, int y, int size, float dim);

void WritePng(const std::string& path, const Canvas& canvas);

}  // namespace strokes
