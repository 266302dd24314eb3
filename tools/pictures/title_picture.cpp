// The title "THE TROV" in chrome: the letters become a bevelled height field, and every pixel's
// ray meets it, reflects into a studio sky with a bright horizon over a warm floor, picks up
// soft highlights and is darkened where the bevel sinks into its own shadow. The picture is
// stretched to the full 4:3 screen, so it is composed in screen units and squeezed here.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tools/pictures/font.h"
#include "tools/pictures/fonts.h"
#include "tools/pictures/pictures.h"
#include "tools/pictures/vec3.h"
#include "tools/shapes/raster.h"

namespace pictures {
namespace {

constexpr int kSize = 512;
// The height field lives on the screen's 800 x 600 at twice the resolution.
constexpr int kFieldWidth = 1600, kFieldHeight = 1200;
constexpr double kFieldScale = 2.0;
constexpr double kBevel = 13.0;  // screen pixels

Shape Lettering() {
  const Font font(kGothicDemi);
  Shape shape;
  const double s = kFieldScale;
  Append(shape, FitInto(font.Text("THE", 60), 300 * s, 150 * s, 200 * s, 74 * s));
  Append(shape, FitInto(font.Text("TROV", 30), 95 * s, 250 * s, 610 * s, 190 * s));
  return shape;
}

// Exact Euclidean distance transform (Felzenszwalb and Huttenlocher), one dimension at a time.
void DistanceTransform1D(const std::vector<double>& f, std::vector<double>& d) {
  const int n = int(f.size());
  std::vector<int> v(n);
  std::vector<double> z(n + 1);
  int k = 0;
  v[0] = 0;
  z[0] = -std::numeric_limits<double>::infinity();
  z[1] = std::numeric_limits<double>::infinity();
  for (int q = 1; q < n; ++q) {
    double s;
    while (true) {
      s = ((f[q] + q * q) - (f[v[k]] + v[k] * v[k])) / (2.0 * q - 2.0 * v[k]);
      if (s > z[k] || k == 0) break;
      --k;
    }
    if (s <= z[k]) {
      v[k] = q;
      z[k] = -std::numeric_limits<double>::infinity();
    } else {
      ++k;
      v[k] = q;
      z[k] = s;
    }
    z[k + 1] = std::numeric_limits<double>::infinity();
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    d[q] = (q - v[k]) * (q - v[k]) + f[v[k]];
  }
}

// Distance from every inside pixel to the nearest outside one, in field pixels.
std::vector<double> InsideDistance(const Mask& mask) {
  const int w = mask.width, h = mask.height;
  const double inf = 1e20;
  std::vector<double> grid(size_t(w) * h);
  for (size_t i = 0; i < grid.size(); ++i) grid[i] = mask.cover[i] >= 0.5f ? inf : 0;
  std::vector<double> f, d;
  f.resize(h);
  d.resize(h);
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) f[y] = grid[size_t(y) * w + x];
    DistanceTransform1D(f, d);
    for (int y = 0; y < h; ++y) grid[size_t(y) * w + x] = d[y];
  }
  f.resize(w);
  d.resize(w);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) f[x] = grid[size_t(y) * w + x];
    DistanceTransform1D(f, d);
    for (int x = 0; x < w; ++x) grid[size_t(y) * w + x] = std::sqrt(d[x]);
  }
  // Half a pixel puts the border between the last inside and first outside pixel; the
  // coverage refines it to sub-pixel.
  for (size_t i = 0; i < grid.size(); ++i) {
    grid[i] = grid[i] > 0 ? grid[i] - 0.5 + (mask.cover[i] - 0.5) : 0;
  }
  return grid;
}

// A quarter-round bevel rising to a flat top.
double Profile(double d) {
  const double t = std::clamp(d / (kBevel * kFieldScale), 0.0, 1.0);
  return kBevel * std::sqrt(1 - (1 - t) * (1 - t));
}

struct HeightField {
  std::vector<float> height;  // screen pixels
  Mask coverage;
  double At(double x, double y) const {
    x = std::clamp(x, 0.0, kFieldWidth - 1.001);
    y = std::clamp(y, 0.0, kFieldHeight - 1.001);
    const int ix = int(x), iy = int(y);
    const double fx = x - ix, fy = y - iy;
    auto h = [&](int a, int b) { return double(height[size_t(b) * kFieldWidth + a]); };
    return (h(ix, iy) * (1 - fx) + h(ix + 1, iy) * fx) * (1 - fy) +
           (h(ix, iy + 1) * (1 - fx) + h(ix + 1, iy + 1) * fx) * fy;
  }
};

HeightField BuildField() {
  HeightField field;
  field.coverage = Rasterise(Lettering(), kFieldWidth, kFieldHeight);
  const std::vector<double> distance = InsideDistance(field.coverage);
  Mask height(kFieldWidth, kFieldHeight);
  for (size_t i = 0; i < distance.size(); ++i) height.cover[i] = float(Profile(distance[i]));
  // The transform's steps would show as streaks in the reflections on curved letters.
  field.height = GaussianBlur(height, 2.0f).cover;
  return field;
}

// The chrome's world: a deep blue sky brightening to a white-hot horizon, a hard horizon line,
// and a warm orange floor fading to black.
Vec3 Environment(Vec3 r) {
  const double e = r.y;
  if (e >= 0) {
    const double t = std::pow(std::clamp(e / 0.55, 0.0, 1.0), 0.6);
    return Lerp(Vec3{2.4, 2.3, 2.2}, Vec3{0.02, 0.1, 0.35}, t);
  }
  const double t = std::pow(std::clamp(-e / 0.5, 0.0, 1.0), 0.7);
  return Lerp(Vec3{1.6, 0.62, 0.12}, Vec3{0.05, 0.015, 0.0}, t);
}

float ToDisplay(double v) { return float(std::pow(std::clamp(v / (1 + 0.35 * v), 0.0, 1.0), 1 / 2.2)); }

Vec3 ShadePoint(const HeightField& field, double fx, double fy) {
  const double e = 1.0;
  const double dx = (field.At(fx + e, fy) - field.At(fx - e, fy)) / (2 * e / kFieldScale);
  const double dy = (field.At(fx, fy + e) - field.At(fx, fy - e)) / (2 * e / kFieldScale);
  // Screen y grows downward, world y upward; the viewer looks along -z.
  const Vec3 n = Normalise({-dx, dy, 1});
  // A near camera makes the flat faces sweep through the horizon from top to bottom.
  const double sx = fx / kFieldScale, sy = fy / kFieldScale;
  const Vec3 view = Normalise({(sx - 400) / 900, -(sy - 330) / 900, -1});
  const Vec3 r = Reflect(view, n);
  Vec3 colour = Environment({r.x, r.y + 0.1 * r.x, r.z}) * Vec3{0.92, 0.94, 0.98};
  // Soft highlights from two lights, warm above left and cool right.
  const Vec3 warm = Normalise({-0.5, 0.6, 0.65}), cool = Normalise({0.7, -0.2, 0.7});
  const double hw = std::pow(std::max(0.0, Dot(r, warm)), 60.0);
  const double hc = std::pow(std::max(0.0, Dot(r, cool)), 40.0);
  colour = colour + Vec3{2.2, 1.6, 0.9} * hw + Vec3{0.5, 0.8, 1.4} * hc;
  // Occlusion: the bevel's foot sits in the shadow of its own rise.
  const double h = field.At(fx, fy);
  double around = 0;
  for (int i = 0; i < 8; ++i) {
    const double a = i * 0.7853981633974483;
    around += std::max(0.0, field.At(fx + 9 * std::cos(a), fy + 9 * std::sin(a)) - h);
  }
  const double occlusion = std::clamp(1 - around / (8 * kBevel) * 1.6, 0.35, 1.0);
  return colour * occlusion;
}

}  // namespace

Image TitlePicture() {
  const HeightField field = BuildField();
  Image image(kSize, kSize, Hex(0x000000));
  constexpr int kGrid = 3;
  // A faint blue glow behind the letters lifts them off the black.
  const Mask glow = GaussianBlur(
      Rasterise(Transform(Lettering(), Affine::Scale(kSize / double(kFieldWidth), kSize / double(kFieldHeight))), kSize,
                kSize),
      9);
  Paint(image, glow, Hex(0x1B4F8A, 0.55f));
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      Vec3 sum;
      double cover = 0;
      for (int sy = 0; sy < kGrid; ++sy) {
        for (int sx = 0; sx < kGrid; ++sx) {
          const double fx = (x + (sx + 0.5) / kGrid) * kFieldWidth / kSize;
          const double fy = (y + (sy + 0.5) / kGrid) * kFieldHeight / kSize;
          const float c = field.coverage.at(std::min(int(fx), kFieldWidth - 1), std::min(int(fy), kFieldHeight - 1));
          if (c <= 0) continue;
          sum = sum + ShadePoint(field, fx, fy) * c;
          cover += c;
        }
      }
      if (cover <= 0) continue;
      const double n = kGrid * kGrid;
      const Vec3 v = sum * (1 / cover);
      const float a = float(cover / n);
      Colour& d = image.at(x, y);
      d = Mix(d, {ToDisplay(v.x), ToDisplay(v.y), ToDisplay(v.z), 1}, a);
    }
  }
  return image;
}

Image BlurredTitle(const Image& title) {
  const Image soft = GaussianBlur(title, 7);
  const Image halo = GaussianBlur(title, 20);
  Image out = title;
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    const Colour& s = soft.pixels[i];
    const Colour& h = halo.pixels[i];
    out.pixels[i] = {std::min(1.f, 1.25f * s.r + 0.6f * h.r), std::min(1.f, 1.25f * s.g + 0.6f * h.g),
                     std::min(1.f, 1.25f * s.b + 0.6f * h.b), 1};
  }
  return out;
}

}  // namespace pictures
