/*
 * Does the arithmetic on float pictures and coverage masks: combining shapes, blurring, scaling
 * and converting to and from 8-bit samples. Masks are combined and softened first, then painted
 * through PaintWith, which reads one coverage value per pixel. Colours are kept with straight
 * alpha; Resize weights them by it, whereas the blur treats all four channels alike.
 */
#include "tools/common/image.h"

#include <algorithm>
#include <cmath>

Colour Hex(uint32_t rgb, float alpha) {
  return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, alpha};
}

Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Pixel centres lie at +0.5, so the shift makes whole numbers fall on pixels: in a row of four, x
// = 2 becomes 1.5 and mixes pixels 1 and 2 equally. The image must not be empty.
Colour Image::Sample(float x, float y) const {
  x = std::clamp(x - 0.5f, 0.f, float(width - 1));
  y = std::clamp(y - 0.5f, 0.f, float(height - 1));
  // Stopping at the last but one pixel leaves a right neighbour: x = 4 in a row of four clamps to
  // 3, giving x0 = 2 and fx = 1, which is pixel 3. With a width of 1 both neighbours are pixel 0.
  const int x0 = std::min(int(x), width - 2 < 0 ? 0 : width - 2);
  const int y0 = std::min(int(y), height - 2 < 0 ? 0 : height - 2);
  const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
  const float fx = x - x0, fy = y - y0;
  return Mix(Mix(at(x0, y0), at(x1, y0), fx), Mix(at(x0, y1), at(x1, y1), fx), fy);
}

void Paint(Image& image, const Mask& mask, Colour colour) {
  PaintWith(image, mask, [&](int, int) { return colour; });
}

// Multiplies the coverages, so two half-covered pixels give 0.25. Both masks must have the same
// size, because `b` is indexed by the count of `a`; the same holds for Subtract and Merge.
Mask Intersect(const Mask& a, const Mask& b) {
  Mask m(a.width, a.height);
  for (size_t i = 0; i < m.cover.size(); ++i) m.cover[i] = a.cover[i] * b.cover[i];
  return m;
}

Mask Subtract(const Mask& a, const Mask& b) {
  Mask m(a.width, a.height);
  for (size_t i = 0; i < m.cover.size(); ++i) m.cover[i] = a.cover[i] * (1 - b.cover[i]);
  return m;
}

void Merge(Mask& into, const Mask& add) {
  // The maximum keeps overlaps within 0..1, where a sum of 0.7 and 0.6 would pass 1.
  for (size_t i = 0; i < into.cover.size(); ++i) into.cover[i] = std::max(into.cover[i], add.cover[i]);
}

namespace {

// Reaches three sigmas to each side, rounded up: sigma 1.5 gives radius 5 and 11 weights. Dividing
// by the sum keeps flat areas at their value. Sigma must not be zero, which would make the middle
// weight 0 / 0.
std::vector<float> Kernel(float sigma) {
  const int radius = std::max(1, int(std::ceil(sigma * 3)));
  std::vector<float> k(2 * radius + 1);
  double sum = 0;
  for (int i = -radius; i <= radius; ++i) sum += k[i + radius] = float(std::exp(-0.5 * i * i / (sigma * sigma)));
  for (float& v : k) v = float(v / sum);
  return k;
}

// One pass along rows (stride 1) or columns (stride width) of a plane of floats.
void BlurPlane(std::vector<float>& plane, int width, int height, const std::vector<float>& k) {
  const int radius = int(k.size() / 2);
  std::vector<float> line, out;
  for (int pass = 0; pass < 2; ++pass) {
    const int length = pass == 0 ? width : height;
    const int lines = pass == 0 ? height : width;
    line.resize(length);
    out.resize(length);
    for (int l = 0; l < lines; ++l) {
      auto index = [&](int i) { return pass == 0 ? size_t(l) * width + i : size_t(i) * width + l; };
      // Works from a copy of the line, so that values already blurred do not feed their
      // neighbours.
      for (int i = 0; i < length; ++i) line[i] = plane[index(i)];
      for (int i = 0; i < length; ++i) {
        float s = 0;
        // Past an end the border pixel is repeated, so the weights still add up to 1.
        for (int j = -radius; j <= radius; ++j) s += k[j + radius] * line[std::clamp(i + j, 0, length - 1)];
        out[i] = s;
      }
      for (int i = 0; i < length; ++i) plane[index(i)] = out[i];
    }
  }
}

}  // namespace

Image GaussianBlur(const Image& image, float sigma) {
  const std::vector<float> k = Kernel(sigma);
  Image result = image;
  std::vector<float> plane(image.pixels.size());
  for (int c = 0; c < 4; ++c) {
    // Reads a Colour as four floats in a row, so its fields must stay r, g, b, a with nothing
    // between them.
    for (size_t i = 0; i < plane.size(); ++i) plane[i] = (&image.pixels[i].r)[c];
    BlurPlane(plane, image.width, image.height, k);
    for (size_t i = 0; i < plane.size(); ++i) (&result.pixels[i].r)[c] = plane[i];
  }
  return result;
}

Mask GaussianBlur(const Mask& mask, float sigma) {
  Mask result = mask;
  BlurPlane(result.cover, mask.width, mask.height, Kernel(sigma));
  return result;
}

// Each new pixel averages the source box it covers, with partly covered pixels counted by their
// share: from 5 columns to 2, the first takes columns 0 and 1 whole and half of column 2.
Image Resize(const Image& image, int width, int height) {
  Image out(width, height);
  const double sx = double(image.width) / width, sy = double(image.height) / height;
  for (int y = 0; y < height; ++y) {
    const double y0 = y * sy, y1 = (y + 1) * sy;
    for (int x = 0; x < width; ++x) {
      const double x0 = x * sx, x1 = (x + 1) * sx;
      double acc[4] = {0, 0, 0, 0}, total = 0;
      for (int iy = int(y0); iy < std::min(int(std::ceil(y1)), image.height); ++iy) {
        const double wy = std::min(y1, iy + 1.0) - std::max(y0, double(iy));
        for (int ix = int(x0); ix < std::min(int(std::ceil(x1)), image.width); ++ix) {
          const double w = wy * (std::min(x1, ix + 1.0) - std::max(x0, double(ix)));
          const Colour& c = image.at(ix, iy);
          // Weighting by alpha keeps the hidden colour of transparent pixels from bleeding into
          // the result.
          acc[0] += w * c.r * c.a;
          acc[1] += w * c.g * c.a;
          acc[2] += w * c.b * c.a;
          acc[3] += w * c.a;
          total += w;
        }
      }
      Colour& o = out.at(x, y);
      o.a = float(acc[3] / total);
      // A fully transparent box has no weight to divide by; 1 makes it transparent black rather
      // than NaN.
      const double alpha = acc[3] > 0 ? acc[3] : 1;
      o.r = float(acc[0] / alpha);
      o.g = float(acc[1] / alpha);
      o.b = float(acc[2] / alpha);
    }
  }
  return out;
}

std::vector<uint8_t> ToBytes(const Image& image, int channels) {
  std::vector<uint8_t> bytes;
  bytes.reserve(image.pixels.size() * channels);
  // Clamped before the cast, which would wrap values out of range; 0.5 becomes 127.5 and rounds to
  // 128.
  auto quantise = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  for (const Colour& c : image.pixels) {
    bytes.push_back(quantise(c.r));
    bytes.push_back(quantise(c.g));
    bytes.push_back(quantise(c.b));
    if (channels == 4) bytes.push_back(quantise(c.a));
  }
  return bytes;
}

Image FromBytes(int width, int height, int channels, const std::vector<uint8_t>& samples) {
  Image image(width, height);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const uint8_t* p = &samples[i * channels];
    image.pixels[i] = {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, channels == 4 ? p[3] / 255.f : 1.f};
  }
  return image;
}
