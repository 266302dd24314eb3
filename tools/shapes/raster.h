#pragma once
// Vector shapes and their anti-aliased coverage: sixteen sub-scanlines per pixel row with exact
// horizontal coverage, non-zero winding. Shapes are lists of closed contours in pixel
// coordinates (x right, y down, a pixel's centre at +0.5).

#include <vector>

#include "tools/common/image.h"
#include "tools/shapes/geometry.h"

namespace shapes {

using Shape = std::vector<Polyline>;

struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;  // x' = a x + c y + e, y' = b x + d y + f
  Point operator()(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  static Affine Translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine Scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine Rotate(double radians);
  // This transform, then `next`.
  Affine Then(const Affine& next) const;
};

Mask Rasterise(const Shape& shape, int width, int height);

Shape Transform(const Shape& shape, const Affine& transform);
Polyline Transform(const Polyline& line, const Affine& transform);
void Append(Shape& into, const Shape& more);

struct Bounds {
  double left, top, right, bottom;
};
Bounds BoundsOf(const Shape& shape);

Shape Circle(Point centre, double radius);
Shape Ellipse(Point centre, double radiusX, double radiusY, double rotation = 0);
// A polyline of constant width with round joins and caps.
Shape Stroke(const Polyline& line, double width, bool closed = false);
// A brush trail: a circle of radius radii[i] at every point, hulled pairwise, so the width can
// swell and taper like ink.
Shape Brush(const Polyline& line, const std::vector<double>& radii);

// Contours turned so that all wind the same way; their union then fills under non-zero.
Shape SameWinding(Shape shape);

// Points along a polyline at even spacing (the last point kept).
Polyline Resample(const Polyline& line, double spacing);

}  // namespace shapes
