// The group's logo as if painted by hand: a dry-brush orange circle, the name in black brush
// script, a few splashes of ink. Opaque, with white corners (the logo scene's grid takes its
// colour from them).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/common/seeded_random.h"
#include "tools/pictures/pictures.h"
#include "tools/shapes/hershey_font.h"
#include "tools/shapes/raster.h"

namespace pictures {
namespace {

constexpr int kSize = 1024;
constexpr double kTau = 2 * std::numbers::pi;
const Colour kInk = Hex(0x111111), kOrange = Hex(0xF07A1E);

// Corner cutting, twice: the coarse font polylines become smooth brush paths.
Polyline Smooth(const Polyline& line, int rounds) {
  Polyline out = line;
  for (int r = 0; r < rounds && out.size() > 2; ++r) {
    Polyline next{out.front()};
    for (size_t i = 0; i + 1 < out.size(); ++i) {
      const Point p = out[i], q = out[i + 1];
      next.push_back({0.75 * p.x + 0.25 * q.x, 0.75 * p.y + 0.25 * q.y});
      next.push_back({0.25 * p.x + 0.75 * q.x, 0.25 * p.y + 0.75 * q.y});
    }
    next.push_back(out.back());
    out = next;
  }
  return out;
}

// A slowly varying value around 1, different for every seed.
struct Wobble {
  double phase[3], rate[3];
  explicit Wobble(SeededRandom& random) {
    for (int i = 0; i < 3; ++i) {
      phase[i] = random.Range(0, kTau);
      rate[i] = random.Range(0.6, 1.8) * (i + 1);
    }
  }
  double operator()(double t) const {
    return (std::sin(rate[0] * t + phase[0]) + 0.5 * std::sin(rate[1] * t + phase[1]) +
            0.25 * std::sin(rate[2] * t + phase[2])) /
           1.75;
  }
};

// A broad-nib stroke: thick across the nib's angle, thin along it, with a pressure that
// swells and a quick entry and exit.
Shape NibStroke(const Polyline& path, double thick, double thin, SeededRandom& random) {
  const Polyline points = Resample(path, 2.0);
  const Wobble pressure(random);
  const double nib = 0.62;
  std::vector<double> radii;
  for (size_t i = 0; i < points.size(); ++i) {
    const Point a = points[i == 0 ? 0 : i - 1];
    const Point b = points[std::min(i + 1, points.size() - 1)];
    const double angle = std::atan2(b.y - a.y, b.x - a.x);
    const double t = points.size() > 1 ? double(i) / (points.size() - 1) : 0;
    const double taper = std::min(1.0, std::min(t / 0.06, (1 - t) / 0.1) + 0.25);
    const double width = thin + (thick - thin) * std::abs(std::sin(angle - nib));
    radii.push_back(0.5 * width * taper * (1 + 0.18 * pressure(t * 9)));
  }
  return Brush(points, radii);
}

// A dry brush: many bristles following the same path at their own offsets, each running out
// of paint at its own point, which leaves streaks towards the end of the stroke.
Shape DryBrush(const Polyline& path, double width, SeededRandom& random) {
  const Polyline points = Resample(path, 3.0);
  Shape shape;
  constexpr int kBristles = 26;
  for (int b = 0; b < kBristles; ++b) {
    const double offset = (b + 0.5) / kBristles - 0.5;
    const double end = 1 - std::pow(random.Uniform(), 1.6) * 0.45;
    const double begin = std::abs(offset) * 0.05 + random.Range(0, 0.015);
    const Wobble drift(random);
    Polyline bristle;
    std::vector<double> radii;
    for (size_t i = 0; i < points.size(); ++i) {
      const double t = double(i) / (points.size() - 1);
      if (t > end) break;
      if (t < begin) continue;
      const Point a = points[i == 0 ? 0 : i - 1], c = points[std::min(i + 1, points.size() - 1)];
      const double len = std::hypot(c.x - a.x, c.y - a.y);
      const Point normal{-(c.y - a.y) / len, (c.x - a.x) / len};
      const double spread =
          width * (0.75 + 0.25 * std::sin(t * 3.0 + 0.4)) * (1 - 0.3 * t) * std::min(1.0, 0.55 + t * 12);
      const double d = offset * spread + 2.5 * drift(t * 14);
      bristle.push_back({points[i].x + normal.x * d, points[i].y + normal.y * d});
      const double fade = std::clamp((end - t) / 0.08, 0.0, 1.0);
      radii.push_back((width / kBristles) * 1.15 * (0.45 + 0.55 * fade));
    }
    if (bristle.size() > 1) Append(shape, Brush(bristle, radii));
  }
  return shape;
}

Shape CirclePath(SeededRandom& random) {
  Polyline path;
  const Wobble wobble(random);
  const double start = -0.95, sweep = 0.9 * kTau;
  for (int i = 0; i <= 400; ++i) {
    const double t = double(i) / 400, a = start + sweep * t;
    const double r = 372 + 14 * wobble(t * 6) + 18 * t;
    path.push_back({512 + r * std::cos(a), 520 + r * std::sin(a)});
  }
  return DryBrush(path, 92, random);
}

Shape Lettering(SeededRandom& random) {
  std::vector<Polyline> strokes = shapes::HersheyText(shapes::LoadHersheyFont(shapes::kScriptPath), "Vorklan");
  Shape raw;
  for (const Polyline& s : strokes) raw.push_back(s);
  const Bounds b = BoundsOf(raw);
  const double scale = 780 / (b.right - b.left);
  // A slight upward slant and a lean make it look written, not set.
  const Affine place = Affine::Translate(-(b.left + b.right) / 2, -(b.top + b.bottom) / 2)
                           .Then(Affine::Scale(scale, scale * 1.12))
                           .Then(Affine{1, -0.06, -0.12, 1, 0, 0})
                           .Then(Affine::Translate(512, 500));
  Shape ink;
  for (const Polyline& s : strokes) {
    Append(ink, NibStroke(Smooth(Transform(s, place), 3), 34, 9, random));
  }
  return ink;
}

// A splash: a blob, a spray of droplets thrown one way, and a few thin flicks.
Shape Splash(Point at, double size, double direction, SeededRandom& random) {
  Shape shape;
  Polyline blob;
  const Wobble edge(random);
  for (int i = 0; i < 90; ++i) {
    const double a = kTau * i / 90;
    const double r = size * (1 + 0.22 * edge(a * 2.2) + 0.12 * std::cos(a - direction));
    blob.push_back({at.x + r * std::cos(a), at.y + r * std::sin(a)});
  }
  shape.push_back(blob);
  for (int i = 0; i < 28; ++i) {
    const double a = direction + random.Normal() * 0.7;
    const double d = size * (1.3 + 3.5 * std::pow(random.Uniform(), 0.8));
    const double r = size * random.Range(0.04, 0.2) * (1.8 - d / (size * 4.8));
    const Point drop{at.x + d * std::cos(a), at.y + d * std::sin(a)};
    // Droplets fly outward and stretch along their flight.
    const Point tail{drop.x - 1.8 * r * std::cos(a), drop.y - 1.8 * r * std::sin(a)};
    Append(shape, Brush({tail, drop}, {r * 0.45, r}));
  }
  for (int i = 0; i < 4; ++i) {
    const double a = direction + random.Normal() * 0.5;
    const double d = size * random.Range(1.1, 1.9);
    const Point tip{at.x + d * std::cos(a), at.y + d * std::sin(a)};
    Append(shape, Brush({at, tip}, {size * 0.45, size * 0.12}));
  }
  return SameWinding(shape);
}

}  // namespace

Image WildLogoPicture() {
  Image image(kSize, kSize, Hex(0xFFFFFF));
  SeededRandom random(0xF1A5C0);
  Paint(image, Rasterise(CirclePath(random), kSize, kSize), kOrange);
  Paint(image, Rasterise(Splash({850, 236}, 24, -0.8, random), kSize, kSize), kOrange);
  Paint(image, Rasterise(Splash({200, 846}, 17, 2.3, random), kSize, kSize), kOrange);
  Paint(image, Rasterise(Lettering(random), kSize, kSize), kInk);
  Paint(image, Rasterise(Splash({806, 774}, 20, 0.7, random), kSize, kSize), kInk);
  Paint(image, Rasterise(Splash({168, 292}, 12, -2.4, random), kSize, kSize), kInk);
  return image;
}

}  // namespace pictures
