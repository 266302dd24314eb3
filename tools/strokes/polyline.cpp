/*
 * Measures distances to points and segments, and walks polylines by arc length to find or evenly
 * space points on them.
 */
#include "tools/strokes/polyline.h"

#include <algorithm>
#include <cmath>

namespace strokes {

double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

double DistanceToSegment(Point p, Point a, Point b) {
  const Point ab = b - a;
  const double len2 = ab.x * ab.x + ab.y * ab.y;
  // A closed stroke has equal chord ends, and the division below would be by zero.
  if (len2 <= 0.0) return Distance(p, a);
  // Past an end, the end itself counts: from (13, 4) to the segment (0, 0)-(10, 0) the distance is
  // 5.
  const double t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0, 1.0);
  return Distance(p, a + ab * t);
}

double PolylineLength(const Polyline& line) {
  double length = 0.0;
  for (size_t i = 1; i < line.size(); ++i) length += Distance(line[i - 1], line[i]);
  return length;
}

Point PointAlong(const Polyline& line, double t) {
  if (line.size() == 1) return line.front();
  double remaining = std::clamp(t, 0.0, 1.0) * PolylineLength(line);
  for (size_t i = 1; i < line.size(); ++i) {
    const double segment = Distance(line[i - 1], line[i]);
    // Segments without length are passed over to avoid dividing by zero.
    if (remaining <= segment && segment > 0.0) return line[i - 1] + (line[i] - line[i - 1]) * (remaining / segment);
    remaining -= segment;
  }
  // Reached when rounding leaves a remainder at t = 1, or when all points coincide.
  return line.back();
}

Polyline ResampleEvenly(const Polyline& line, int count) {
  Polyline out;
  for (int i = 0; i < count; ++i) out.push_back(PointAlong(line, static_cast<double>(i) / (count - 1)));
  return out;
}

}  // namespace strokes
