/*
 * Plain value functions for vectors and reals, plus one shared light point that is computed from
 * MusicTime alone, so equal times give equal points.
 */
#include "render/vector_math.h"

#include <cmath>
#include <numbers>

#include "render/music_time.h"

Vec3 StrokeWobble{0, 0, 1};

Vec3 MakeVec3(double x, double y, double z) { return {x, y, z}; }
Vec3 Vec3Add(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Vec3Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Vec3Scale(Vec3 v, double s) { return {s * v.x, s * v.y, s * v.z}; }

// The period must be positive, or the loops would not end.
double WrapPeriod(double value, double period) {
  if (value >= period) {
    do value -= period;
    while (value >= period);
  } else if (value < 0) {
    do value += period;
    while (value <= 0);
  }
  return value;
}

double MinReal(double a, double b) { return a <= b ? a : b; }
double MaxReal(double a, double b) { return a >= b ? a : b; }

void ResetStrokeWobble() { StrokeWobble = MakeVec3(0, 0, 1); }

void UpdateStrokeWobble() {
  constexpr double pi = std::numbers::pi;
  const double k = WrapPeriod(MusicTime, kBar) / kSixteenth;
  const double phi = WrapPeriod(MusicTime, 8 * kSixteenth) / 8 / kSixteenth * pi * 2;
  double x, y;
  // The loops meet at the origin: at k = 6 phi is 3/4 of a turn, giving (0, 0), and theta starts
  // at 0, giving the same point; k = 14 joins them again.
  if (k <= 6 || k > 14) {  // upper loop, counter-clockwise
    x = 0.3 * std::cos(phi);
    y = 0.3 * std::sin(phi) + 0.3;
  } else {  // lower loop, clockwise, half a loop behind
    const double theta = WrapPeriod(MusicTime - 6 * kSixteenth, 8 * kSixteenth) / 8 / kSixteenth * pi * 2;
    x = 0.3 * std::cos(pi / 2 - theta);
    y = 0.3 * std::sin(pi / 2 - theta) - 0.3;
  }
  StrokeWobble = MakeVec3(x, y, 0.7 * std::sin(phi) + 1.0);
}
