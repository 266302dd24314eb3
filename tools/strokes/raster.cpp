/*
 * Provides a float RGB canvas with soft-edged lines, filled rectangles, scaled pictures and PNG
 * reading and writing through libpng's simplified interface. Bytes become floats from 0 to 1 on
 * reading, and values are clamped and turned back into bytes on writing. The drawing functions
 * clip to the canvas, so what they draw may lie partly outside it.
 */
#include "tools/strokes/raster.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "tools/strokes/polyline.h"

namespace strokes {

Canvas::Canvas(int w, int h, Rgb fill)
    : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}

void DrawLine(Canvas& canvas, double x0, double y0, double x1, double y1, double lineWidth, Rgb colour, double alpha) {
  // Coverage ends half a pixel beyond the line's edge; a box without this margin would cut off the
  // soft rim.
  const double reach = lineWidth / 2 + 1.0;
  const int left = std::max(0, static_cast<int>(std::floor(std::min(x0, x1) - reach)));
  const int right = std::min(canvas.width - 1, static_cast<int>(std::ceil(std::max(x0, x1) + reach)));
  const int top = std::max(0, static_cast<int>(std::floor(std::min(y0, y1) - reach)));
  const int bottom = std::min(canvas.height - 1, static_cast<int>(std::ceil(std::max(y0, y1) + reach)));
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      // Distances are taken from the pixel's centre, hence the 0.5.
      const double d = DistanceToSegment({x + 0.5, y + 0.5}, {x0, y0}, {x1, y1});
      // Fades over one pixel across the edge: for a width of 2, a centre 0.5 away is fully
      // covered, one at 1.0 is half covered and one at 1.5 is not touched.
      const double coverage = std::clamp(lineWidth / 2 + 0.5 - d, 0.0, 1.0) * alpha;
      if (coverage <= 0.0) continue;
      Rgb& p = canvas.At(x, y);
      const auto a = static_cast<float>(coverage);
      // Mixes with what is already there, so translucent lines add up where they cross.
      p.r += (colour.r - p.r) * a;
      p.g += (colour.g - p.g) * a;
      p.b += (colour.b - p.b) * a;
    }
}

// A width or height of zero or less fills nothing.
void FillRect(Canvas& canvas, int x, int y, int w, int h, Rgb colour) {
  for (int yy = std::max(0, y); yy < std::min(canvas.height, y + h); ++yy)
    for (int xx = std::max(0, x); xx < std::min(canvas.width, x + w); ++xx) canvas.At(xx, yy) = colour;
}

Canvas ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) throw std::runtime_error("cannot read " + path);
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
    throw std::runtime_error("cannot decode " + path);
  Canvas out(static_cast<int>(image.width), static_cast<int>(image.height), {});
  for (size_t i = 0; i < out.pixels.size(); ++i)
    out.pixels[i] = {bytes[3 * i] / 255.0f, bytes[3 * i + 1] / 255.0f, bytes[3 * i + 2] / 255.0f};
  return out;
}

void PastePicture(Canvas& canvas, const Canvas& picture, int x, int y, int size, float dim) {
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      if (x + px < 0 || x + px >= canvas.width || y + py < 0 || y + py >= canvas.height) continue;
      // Averages the block of source pixels under each target pixel: from 512 to 256 wide, px 3
      // covers columns 6 and 7. When enlarging, the maximum keeps one column: from 100 to 256, px
      // 1 would otherwise cover none. Each axis scales on its own, so a picture that is not square
      // is stretched.
      const int sx0 = px * picture.width / size, sx1 = std::max(sx0 + 1, (px + 1) * picture.width / size);
      const int sy0 = py * picture.height / size, sy1 = std::max(sy0 + 1, (py + 1) * picture.height / size);
      Rgb sum;
      for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx) {
          sum.r += picture.At(sx, sy).r;
          sum.g += picture.At(sx, sy).g;
          sum.b += picture.At(sx, sy).b;
        }
      const float n = static_cast<float>((sx1 - sx0) * (sy1 - sy0));
      canvas.At(x + px, y + py) = {sum.r / n * dim, sum.g / n * dim, sum.b / n * dim};
    }
}

void WritePng(const std::string& path, const Canvas& canvas) {
  // Sheets without pictures are white on black: one channel is enough.
  const bool gray =
      std::all_of(canvas.pixels.begin(), canvas.pixels.end(), [](const Rgb& p) { return p.r == p.g && p.g == p.b; });
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(canvas.width);
  image.height = static_cast<png_uint_32>(canvas.height);
  image.format = gray ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
  std::vector<png_byte> bytes;
  bytes.reserve(canvas.pixels.size() * 3);
  // Clamped first because a value outside 0 to 1 would not fit the byte; 0.5 becomes 128.
  const auto level = [](float c) { return static_cast<png_byte>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); };
  for (const Rgb& p : canvas.pixels) {
    bytes.push_back(level(p.r));
    // Red stands for all three channels here, as they are equal in each pixel.
    if (gray) continue;
    bytes.push_back(level(p.g));
    bytes.push_back(level(p.b));
  }
  // The stride of 0 means rows without padding, which is how the bytes were filled.
  if (!png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr))
    throw std::runtime_error("cannot write " + path);
}

}  // namespace strokes
