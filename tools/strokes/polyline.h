// Plane geometry on polylines in double precision, before they are put on the integer grid.
#pragma once

#include "tools/shapes/geometry.h"

namespace strokes {

using shapes::Point;
using shapes::Polyline;

double Distance(Point a, Point b);
double DistanceToSegment(Point p, Point a, Point b);
double PolylineLength(const Polyline& line);

// Point at arc length fraction t (0..1) along the line.
Point PointAlong(const Polyline& line, double t);

// `count` points evenly spaced by arc length, both ends included (count >= 2).
Polyline ResampleEvenly(const Polyline& line, int count);

}  // namespace strokes
