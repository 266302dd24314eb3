// Plane geometry on polylines in double precision, before they are put on the integer grid.
#pragma once

#include <vector>

namespace strokes {

struct Vec2 {
  double x = 0.0;
  double y = 0.0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }

using Polyline = std::vector<Vec2>;

double Distance(Vec2 a, Vec2 b);
double DistanceToSegment(Vec2 p, Vec2 a, Vec2 b);
double PolylineLength(const Polyline& line);

// Point at arc length fraction t (0..1) along the line.
Vec2 PointAlong(const Polyline& line, double t);

// `count` points evenly spaced by arc length, both ends included (count >= 2).
Polyline ResampleEvenly(const Polyline& line, int count);

}  // namespace strokes
