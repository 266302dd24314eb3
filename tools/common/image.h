#pragma once
// Float RGBA images in display space (0..1 per channel) and coverage masks, the working
// material of every picture before it is quantised to 8 bits.

#include <cstddef>
#include <cstdint>
#include <vector>

struct Colour {
  float r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with an opacity.
Colour Hex(uint32_t rgb, float alpha = 1);
Colour Mix(Colour a, Colour b, float t);

// Per-pixel coverage 0..1, the result of rasterising a shape.
struct Mask {
  int width = 0, height = 0;
  std::vector<float> cover;
  Mask() = default;
  Mask(int w, int h) : width(w), height(h), cover(size_t(w) * h, 0.f) {}
  float& at(int x, int y) { return cover[size_t(y) * width + x]; }
  float at(int x, int y) const { return cover[size_t(y) * width + x]; }
};

struct Image {
  int width = 0, height = 0;
  std::vector<Colour> pixels;
  Image() = default;
  Image(int w, int h, Colour fill = {0, 0, 0, 1}) : width(w), height(h), pixels(size_t(w) * h, fill) {}
  Colour& at(int x, int y) { return pixels[size_t(y) * width + x]; }
  const Colour& at(int x, int y) const { return pixels[size_t(y) * width + x]; }
  // Bilinear sample at pixel coordinates (pixel centres at +0.5), clamped at the borders.
  Colour Sample(float x, float y) const;
};

// Source-over with straight alpha: the colour's alpha times the mask's coverage.
void Paint(Image& image, const Mask& mask, Colour colour);
// The same with a colour that varies over the picture.
template <typename ColourAt>
void PaintWith(Image& image, const Mask& mask, ColourAt colourAt) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const float m = mask.at(x, y);
      if (m <= 0) continue;
      const Colour c = colourAt(x, y);
      Colour& d = image.at(x, y);
      const float a = c.a * m;
      const float out = a + d.a * (1 - a);
      if (out <= 0) continue;
      const float keep = d.a * (1 - a) / out, add = a / out;
      d = {c.r * add + d.r * keep, c.g * add + d.g * keep, c.b * add + d.b * keep, out};
    }
  }
}

// Mask combinations.
Mask Intersect(const Mask& a, const Mask& b);
Mask Subtract(const Mask& a, const Mask& b);
void Merge(Mask& into, const Mask& add);  // union, by maximum

// Separable Gaussian blur of every channel (alpha too); borders are clamped.
Image GaussianBlur(const Image& image, float sigma);
Mask GaussianBlur(const Mask& mask, float sigma);

// Area-averaging resize, for downscaling.
Image Resize(const Image& image, int width, int height);

// 8-bit samples, rounded; 3 or 4 channels.
std::vector<uint8_t> ToBytes(const Image& image, int channels);
// The image of 8-bit samples of 3 or 4 channels (opaque with 3).
Image FromBytes(int width, int height, int channels, const std::vector<uint8_t>& samples);
