/*
 * Small by-value vector helpers, all inline so several sources can include them; * either scales
 * by a number or multiplies component by component.
 */
#pragma once
// Three-component vectors for the ray tracers.

#include <algorithm>
#include <cmath>

namespace pictures {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
// Needs a non-zero vector: at length 0 the factor is infinite, and 0 times infinity is NaN.
inline Vec3 Normalise(Vec3 a) { return a * (1 / Length(a)); }
// Needs n of unit length: d = (1, -1, 0) on n = (0, 1, 0) gives (1, 1, 0).
inline Vec3 Reflect(Vec3 d, Vec3 n) { return d - n * (2 * Dot(d, n)); }
inline Vec3 Lerp(Vec3 a, Vec3 b, double t) { return a + (b - a) * t; }
inline double Smoothstep(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

}  // namespace pictures
