#pragma once
// Points and polylines: x to the right, y downward. The door and the figure are drawn in
// normalised picture coordinates, 0..1 across the full square of the picture.

#include <vector>

namespace shapes {

struct Point {
  double x = 0;
  double y = 0;
};

inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(Point a, double s) { return {a.x * s, a.y * s}; }

using Polyline = std::vector<Point>;

// Keeps the parts of the lines that lie outside the polygon (even-odd rule), cutting each
// segment where it crosses the polygon's border. Used to hide lines behind an opaque shape.
std::vector<Polyline> RemoveInside(const std::vector<Polyline>& lines, const Polyline& polygon);

// Distance from p to the nearest point of the line (its closing segment included when closed);
// for tests and tools that check how well two drawings agree.
double DistanceToPolyline(Point p, const Polyline& line, bool closed);

}  // namespace shapes
