/*
 * Builds contours for circles, ellipses and brush trails, transforms them, and turns closed
 * contours into a coverage mask. Rasterising sorts the edges by their top, sweeps sub-scanlines
 * downward with a list of active edges, and adds the spans between winding changes to per-row
 * buffers that are summed into pixels. Strokes are brush trails of constant radius, and trails are
 * unions of overlapping circles and quads, which relies on all contours winding the same way.
 */
#include "tools/shapes/raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace shapes {
namespace {

constexpr int kSubScanlines = 16;

// Stored top to bottom, so y0 < y1 and XAt never divides by zero; winding remembers which way the
// contour ran.
struct Edge {
  double x0, y0, x1, y1;
  int winding;
  double XAt(double y) const { return x0 + (x1 - x0) * (y - y0) / (y1 - y0); }
};

std::vector<Edge> EdgesOf(const Shape& shape) {
  std::vector<Edge> edges;
  for (const Polyline& contour : shape) {
    for (size_t i = 0; i < contour.size(); ++i) {
      const Point p = contour[i];
      const Point q = contour[(i + 1) % contour.size()];
      if (p.y == q.y) continue;
      if (p.y < q.y) edges.push_back({p.x, p.y, q.x, q.y, 1});
      else edges.push_back({q.x, q.y, p.x, p.y, -1});
    }
  }
  // The order by top lets Rasterise admit edges with one index that only moves forward.
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  return edges;
}

// Adds coverage `weight` over [xa, xb): partial pixels directly, whole ones through a running sum.
void AddSpan(std::vector<float>& partial, std::vector<float>& runs, int width, double xa, double xb, float weight) {
  xa = std::clamp(xa, 0.0, double(width));
  xb = std::clamp(xb, 0.0, double(width));
  if (xb <= xa) return;
  const int ia = int(xa), ib = int(xb);
  if (ia == ib) {
    partial[ia] += float(xb - xa) * weight;
    return;
  }
  // For a span from 1.25 to 4.5, pixel 1 gets 0.75 of the weight and pixel 4 gets 0.5. The running
  // sum rises at 2 and falls at 4, which covers pixels 2 and 3 in full.
  partial[ia] += float(ia + 1 - xa) * weight;
  runs[ia + 1] += weight;
  runs[ib] -= weight;
  if (ib < width) partial[ib] += float(xb - ib) * weight;
}

}  // namespace

// A positive angle turns the x axis towards the y axis, which is clockwise on screen because y
// points down.
Affine Affine::Rotate(double radians) {
  const double c = std::cos(radians), s = std::sin(radians);
  return {c, s, -s, c, 0, 0};
}

// Order matters: Translate(10, 0).Then(Scale(2, 2)) sends the origin to (20, 0), because the scale
// also acts on the earlier offset.
Affine Affine::Then(const Affine& n) const {
  return {n.a * a + n.c * b, n.b * a + n.d * b,       n.a * c + n.c * d,
          n.b * c + n.d * d, n.a * e + n.c * f + n.e, n.b * e + n.d * f + n.f};
}

Mask Rasterise(const Shape& shape, int width, int height) {
  Mask mask(width, height);
  const std::vector<Edge> edges = EdgesOf(shape);
  std::vector<const Edge*> active;
  std::vector<std::pair<double, int>> crossings;
  // A span may end exactly at the right border, so runs is written at index width; the spare
  // entries make room for that.
  std::vector<float> partial(width + 1), runs(width + 2);
  size_t next = 0;
  const float weight = 1.f / kSubScanlines;
  for (int row = 0; row < height; ++row) {
    std::fill(partial.begin(), partial.end(), 0.f);
    std::fill(runs.begin(), runs.end(), 0.f);
    bool touched = false;
    for (int s = 0; s < kSubScanlines; ++s) {
      // Samples the middle of each sub-scanline, so the first one of row 0 lies at y = 0.03125.
      const double y = row + (s + 0.5) / kSubScanlines;
      while (next < edges.size() && edges[next].y0 <= y) active.push_back(&edges[next++]);
      // An edge counts from y0 up to but not including y1. Where two edges of a contour meet at a
      // vertex on the scanline, a continuing border is thus crossed once, not twice.
      std::erase_if(active, [y](const Edge* e) { return e->y1 <= y; });
      crossings.clear();
      for (const Edge* e : active) {
        if (e->y0 <= y) crossings.push_back({e->XAt(y), e->winding});
      }
      if (crossings.empty()) continue;
      touched = true;
      std::sort(crossings.begin(), crossings.end());
      int winding = 0;
      double start = 0;
      for (const auto& [x, w] : crossings) {
        const int before = winding;
        winding += w;
        // A span opens when the winding leaves zero and closes when it returns. Two overlapping
        // contours giving 1, 2, 1, 0 make a single span, so the overlap is not added twice.
        if (before == 0 && winding != 0) start = x;
        if (before != 0 && winding == 0) AddSpan(partial, runs, width, start, x, weight);
      }
    }
    if (!touched) continue;
    float run = 0;
    for (int x = 0; x < width; ++x) {
      run += runs[x];
      mask.at(x, row) = std::min(1.f, partial[x] + run);
    }
  }
  return mask;
}

Polyline Transform(const Polyline& line, const Affine& t) {
  Polyline out;
  out.reserve(line.size());
  for (Point p : line) out.push_back(t(p));
  return out;
}

Shape Transform(const Shape& shape, const Affine& t) {
  Shape out;
  out.reserve(shape.size());
  for (const Polyline& c : shape) out.push_back(Transform(c, t));
  return out;
}

void Append(Shape& into, const Shape& more) { into.insert(into.end(), more.begin(), more.end()); }

Bounds BoundsOf(const Shape& shape) {
  // Starts inside out so that the first point sets all four sides. A shape without points keeps
  // left > right and top > bottom.
  Bounds b{1e30, 1e30, -1e30, -1e30};
  for (const Polyline& c : shape) {
    for (Point p : c) {
      b.left = std::min(b.left, p.x);
      b.right = std::max(b.right, p.x);
      b.top = std::min(b.top, p.y);
      b.bottom = std::max(b.bottom, p.y);
    }
  }
  return b;
}

Shape Ellipse(Point centre, double rx, double ry, double rotation) {
  // A radius of 100 gives 150 segments; radii up to 8 get the minimum of 12, and from 480 on the
  // count stays at 720.
  const int segments = std::clamp(int(std::max(rx, ry) * 1.5), 12, 720);
  const double c = std::cos(rotation), s = std::sin(rotation);
  Polyline ring;
  for (int i = 0; i < segments; ++i) {
    const double a = 2 * std::numbers::pi * i / segments;
    const double x = rx * std::cos(a), y = ry * std::sin(a);
    ring.push_back({centre.x + c * x - s * y, centre.y + s * x + c * y});
  }
  return {ring};
}

Shape Circle(Point centre, double radius) { return Ellipse(centre, radius, radius); }

// Needs a radius for every point of the line. Each pair of neighbouring circles is joined by a
// quad between their outer tangent points.
Shape Brush(const Polyline& line, const std::vector<double>& radii) {
  Shape shape;
  for (size_t i = 0; i < line.size(); ++i) {
    if (radii[i] > 0.05) Append(shape, Circle(line[i], radii[i]));
    if (i + 1 == line.size()) break;
    const Point p = line[i], q = line[i + 1];
    const double r0 = radii[i], r1 = radii[i + 1];
    const double dx = q.x - p.x, dy = q.y - p.y, d = std::hypot(dx, dy);
    if (d <= std::abs(r0 - r1) || d == 0) continue;  // one circle holds the other
    const double ux = dx / d, uy = dy / d;
    // n1 and n2 are unit normals of the two tangents. With radii 5 and 2 at distance 5 along x, k
    // is 0.6 and h is 0.8, so n1 is (0.6, 0.8). The check above keeps |k| below 1 and the root
    // real.
    const double k = (r0 - r1) / d, h = std::sqrt(1 - k * k);
    const Point n1{ux * k - uy * h, uy * k + ux * h};
    const Point n2{ux * k + uy * h, uy * k - ux * h};
    shape.push_back({{p.x + r0 * n1.x, p.y + r0 * n1.y},
                     {q.x + r1 * n1.x, q.y + r1 * n1.y},
                     {q.x + r1 * n2.x, q.y + r1 * n2.y},
                     {p.x + r0 * n2.x, p.y + r0 * n2.y}});
  }
  // Circles and quads can run in opposite directions, and their windings would then cancel where
  // they overlap, leaving holes.
  return SameWinding(shape);
}

Shape Stroke(const Polyline& line, double width, bool closed) {
  Polyline points = line;
  if (closed && !line.empty()) points.push_back(line.front());
  return Brush(points, std::vector<double>(points.size(), width / 2));
}

Shape SameWinding(Shape shape) {
  for (Polyline& c : shape) {
    double area = 0;
    for (size_t i = 0; i < c.size(); ++i) {
      const Point p = c[i], q = c[(i + 1) % c.size()];
      // Sums twice the signed area; a negative total means the contour runs the other way and is
      // reversed.
      area += p.x * q.y - q.x * p.y;
    }
    if (area < 0) std::reverse(c.begin(), c.end());
  }
  return shape;
}

// Spacing is measured along the line and must be positive, or the walk would not advance.
// `carried` is the distance since the last point set, so spacing continues round corners: two
// segments of length 5 at spacing 3 give points at 0, 3, 6, 9 and the end at 10.
Polyline Resample(const Polyline& line, double spacing) {
  Polyline out;
  if (line.empty()) return out;
  out.push_back(line.front());
  double carried = 0;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const Point p = line[i], q = line[i + 1];
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    double t = spacing - carried;
    while (t <= length) {
      out.push_back({p.x + (q.x - p.x) * t / length, p.y + (q.y - p.y) * t / length});
      t += spacing;
    }
    carried = length - (t - spacing);
  }
  // Skips the end point when a step has already landed on it.
  if (carried > 1e-9) out.push_back(line.back());
  return out;
}

}  // namespace shapes
