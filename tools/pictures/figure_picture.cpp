// The figure: a white blob with coloured dots on black, drawn on the shared silhouette at the
// pose of phase 0 so the line animation's first frame traces it.
#include <algorithm>
#include <cmath>

#include "tools/common/seeded_random.h"
#include "tools/pictures/pictures.h"
#include "tools/shapes/figure_shape.h"
#include "tools/shapes/raster.h"

namespace pictures {
namespace {

constexpr int kSize = 512;
constexpr int kCurvePoints = 720;
using shapes::FigureCurve;

Polyline Curve(FigureCurve curve) {
  Polyline points = shapes::SampleFigureCurve(curve, 0, kCurvePoints);
  for (Point& p : points) p = {p.x * kSize, p.y * kSize};
  return points;
}

// Dots scattered over the body by rejection, kept clear of the face and of each other.
Shape Dots(const Mask& body, const Bounds& face, SeededRandom& random, int wanted, double minRadius, double maxRadius) {
  Shape dots;
  std::vector<std::pair<Point, double>> placed;
  for (int attempt = 0; attempt < 4000 && int(placed.size()) < wanted; ++attempt) {
    const Point c{random.Range(60, 452), random.Range(100, 480)};
    const double r = random.Range(minRadius, maxRadius);
    if (c.x > face.left - r && c.x < face.right + r && c.y > face.top - r && c.y < face.bottom + r) continue;
    if (body.at(int(c.x), int(c.y)) < 1) continue;
    bool clear = true;
    for (const auto& [p, pr] : placed) clear = clear && std::hypot(p.x - c.x, p.y - c.y) > r + pr + 9;
    if (!clear) continue;
    placed.push_back({c, r});
    Append(dots, Circle(c, r));
  }
  return dots;
}

void PaintDots(Image& image, const Mask& body, const Bounds& face) {
  const Colour palette[] = {Hex(0xF07A1E), Hex(0x1F8FE0), Hex(0x17B890), Hex(0xF2477E), Hex(0xFFC93C), Hex(0x7A5CFA)};
  SeededRandom random(0x600BE);
  const Shape dots = Dots(body, face, random, 22, 7, 17);
  for (size_t i = 0; i < dots.size(); ++i) {
    Paint(image, Intersect(Rasterise({dots[i]}, kSize, kSize), body), palette[(i * 5 + 1) % 6]);
  }
}

void PaintFace(Image& image) {
  const Colour ink = Hex(0x141414);
  for (FigureCurve eye : {FigureCurve::LeftEye, FigureCurve::RightEye}) {
    Paint(image, Rasterise({Curve(eye)}, kSize, kSize), ink);
    const Point c = shapes::FigureEyeCentre(eye, 0);
    const Point shine{c.x * kSize + 6, c.y * kSize - 9};
    Paint(image, Rasterise(Circle(shine, 6.5), kSize, kSize), Hex(0xFFFFFF));
    Paint(image, Rasterise(Circle({shine.x - 10, shine.y + 18}, 2.6), kSize, kSize), Hex(0xFFFFFF));
  }
  const Polyline mouth = Curve(FigureCurve::Mouth);
  Paint(image, Rasterise(Stroke(mouth, 9), kSize, kSize), ink);
  // Rosy cheeks just outside the smile's ends.
  for (const Point end : {mouth.front(), mouth.back()}) {
    const double side = end.x < kSize / 2 ? -1 : 1;
    Paint(image, GaussianBlur(Rasterise(Ellipse({end.x + side * 24, end.y - 4}, 17, 10), kSize, kSize), 2.5f),
          Hex(0xFF7A9A, 0.75f));
  }
}

void PaintSprout(Image& image) {
  const Polyline sprout = Curve(FigureCurve::Sprout);
  std::vector<double> radii;
  for (size_t i = 0; i < sprout.size(); ++i) radii.push_back(6.5 - 3.0 * double(i) / sprout.size());
  Paint(image, Rasterise(Brush(sprout, radii), kSize, kSize), Hex(0xFFFFFF));
  Paint(image, Rasterise(Circle(sprout.back(), 7.5), kSize, kSize), Hex(0xF07A1E));
}

}  // namespace

Image FigurePicture() {
  Image image(kSize, kSize, Hex(0x000000));
  const Polyline outline = Curve(FigureCurve::Outline);
  const Bounds body = BoundsOf({outline});
  // A soft shadow under the feet keeps the figure standing on something.
  Paint(image, GaussianBlur(Rasterise(Ellipse({256, body.bottom + 4}, 150, 14), kSize, kSize), 6), Hex(0x3A3A3A));
  const Mask bodyMask = Rasterise({outline}, kSize, kSize);
  const Point centre{0.5 * (body.left + body.right), 0.5 * (body.top + body.bottom)};
  PaintWith(image, bodyMask, [&](int x, int y) {
    // Mostly white; a faint cool shade towards the lower right gives it volume.
    const double d =
        std::hypot((x - centre.x + 60) / (body.right - body.left), (y - centre.y + 80) / (body.bottom - body.top));
    return Mix(Hex(0xFFFFFF), Hex(0xC9D4E6), float(std::clamp((d - 0.45) * 1.4, 0.0, 1.0)));
  });
  Bounds face = BoundsOf({Curve(FigureCurve::LeftEye), Curve(FigureCurve::RightEye), Curve(FigureCurve::Mouth)});
  face = {face.left - 30, face.top - 10, face.right + 30, face.bottom + 14};
  PaintDots(image, bodyMask, face);
  PaintFace(image);
  PaintSprout(image);
  return image;
}

}  // namespace pictures
