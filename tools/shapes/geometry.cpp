/*
 * Cuts polylines against a polygon and measures distances to polylines. RemoveInside splits each
 * segment where Crossings finds the polygon's edges, then asks InsidePolygon about the middle of
 * each piece and joins the outside pieces into new lines. DistanceToPolyline works on its own.
 */
#include "tools/shapes/geometry.h"

#include <algorithm>
#include <cmath>

namespace shapes {
namespace {

// Even-odd test: counts the edges crossed by a ray going right from p. Comparing y with a strict >
// on both ends counts a shared corner consistently and skips horizontal edges, so the division
// never sees 0.
bool InsidePolygon(Point p, const Polyline& polygon) {
  bool inside = false;
  const size_t n = polygon.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Point a = polygon[i];
    const Point b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

// Parameters t in (0, 1) where segment a-b crosses the polygon's edges, sorted.
std::vector<double> Crossings(Point a, Point b, const Polyline& polygon) {
  std::vector<double> ts;
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const Point c = polygon[i];
    const Point d = polygon[(i + 1) % n];
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double fx = d.x - c.x, fy = d.y - c.y;
    const double denom = ex * fy - ey * fx;
    // Parallel segments give no single crossing point.
    if (std::abs(denom) < 1e-15) continue;
    const double t = ((c.x - a.x) * fy - (c.y - a.y) * fx) / denom;
    const double s = ((c.x - a.x) * ey - (c.y - a.y) * ex) / denom;
    // Each edge includes its start but not its end, so a corner shared by two edges is not counted
    // for both.
    if (t > 0 && t < 1 && s >= 0 && s < 1) ts.push_back(t);
  }
  std::sort(ts.begin(), ts.end());
  return ts;
}

Point Lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

}  // namespace

std::vector<Polyline> RemoveInside(const std::vector<Polyline>& lines, const Polyline& polygon) {
  std::vector<Polyline> kept;
  for (const Polyline& line : lines) {
    Polyline current;
    auto flush = [&] {
      if (current.size() >= 2) kept.push_back(current);
      current.clear();
    };
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const Point a = line[i];
      const Point b = line[i + 1];
      std::vector<double> cuts = Crossings(a, b, polygon);
      cuts.insert(cuts.begin(), 0.0);
      cuts.push_back(1.0);
      for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        const Point p = Lerp(a, b, cuts[k]);
        const Point q = Lerp(a, b, cuts[k + 1]);
        // No edge is crossed within a piece, so its midpoint speaks for all of it. A line from x =
        // 0 to 10 over a square from 4 to 6 is cut at 0.4 and 0.6, and the piece around 0.5 is
        // dropped.
        if (InsidePolygon(Lerp(a, b, 0.5 * (cuts[k] + cuts[k + 1])), polygon)) {
          flush();
          continue;
        }
        // Only a new run needs its start point; otherwise p is already the last point stored.
        if (current.empty()) current.push_back(p);
        current.push_back(q);
      }
    }
    flush();
  }
  return kept;
}

double DistanceToPolyline(Point p, const Polyline& line, bool closed) {
  double best = INFINITY;
  const size_t segments = closed ? line.size() : line.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    const Point a = line[i];
    const Point b = line[(i + 1) % line.size()];
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double len2 = ex * ex + ey * ey;
    // A segment of zero length is treated as its start point.
    double t = len2 > 0 ? ((p.x - a.x) * ex + (p.y - a.y) * ey) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, std::hypot(p.x - (a.x + t * ex), p.y - (a.y + t * ey)));
  }
  return best;
}

}  // namespace shapes
