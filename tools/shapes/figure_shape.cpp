/*
 * Computes every curve of the figure directly from a parameter and a phase, with no stored state.
 * PoseAt first turns the phase into one set of sizes, angles and offsets, and each curve function
 * then places its point from that pose. Body, eyes, mouth and sprout therefore move together, and
 * FigureCurvePoint is where wrapping and clamping happen before a curve is evaluated.
 */
#include "tools/shapes/figure_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace shapes {
namespace {

constexpr double kTau = 2 * std::numbers::pi;

// Floor, unlike truncation, also handles negative values: -0.25 becomes 0.75.
double Wrap01(double v) { return v - std::floor(v); }

// Angle difference folded into (-pi, pi].
double AngleDelta(double a, double b) {
  // fmod keeps the sign of its first argument, so the remainder may need folding from either side.
  double d = std::fmod(a - b, kTau);
  if (d > std::numbers::pi) d -= kTau;
  if (d <= -std::numbers::pi) d += kTau;
  return d;
}

// A bell curve of height 1 at the centre. The folded difference lets it run smoothly across the
// top of the head, where the angle jumps from a full turn to 0.
double Bump(double angle, double centre, double width) {
  const double d = AngleDelta(angle, centre);
  return std::exp(-d * d / (2 * width * width));
}

struct Pose {
  Point centre;
  double radiusX, radiusY;
  double rightArm, leftArm;    // angles from straight up, clockwise on screen
  double leftFoot, rightFoot;  // bump heights, relative to the radius
  double sproutLean;           // radians
};

// Swing runs once and bounce twice per cycle, both whole numbers, so the end of a cycle meets its
// start. The radii change in opposite directions: phase 0 is narrow and tall (0.2401 by 0.2907),
// phase 0.25 wide and low (0.2499 by 0.2793).
Pose PoseAt(double phase) {
  const double swing = std::sin(kTau * phase);
  const double bounce = std::cos(2 * kTau * phase);
  Pose p;
  p.centre = {0.5 + 0.012 * swing, 0.545 + 0.006 * (1 - bounce)};
  p.radiusX = 0.245 * (1 - 0.02 * bounce);
  p.radiusY = 0.285 * (1 + 0.02 * bounce);
  // Both arms subtract the same swing, but on opposite sides of the body, so one rises while the
  // other drops.
  p.rightArm = std::numbers::pi / 2 + 0.32 - 0.26 * swing;
  p.leftArm = 1.5 * std::numbers::pi - 0.32 - 0.26 * swing;
  p.leftFoot = 0.15 - 0.05 * swing;
  p.rightFoot = 0.15 + 0.05 * swing;
  // The sprout trails the body's sway by 0.9 radians, about a seventh of a cycle.
  p.sproutLean = 0.22 * std::sin(kTau * phase - 0.9);
  return p;
}

Point Along(Point origin, double angle, double radius) {
  return {origin.x + radius * std::sin(angle), origin.y - radius * std::cos(angle)};
}

// Starts from the polar radius of an ellipse, then scales it by 0.93 at the top and 1.07 at the
// bottom. Limbs are bumps added to that radius, so the silhouette stays one curve with a single
// radius per angle.
Point Outline(const Pose& p, double u) {
  const double a = kTau * u;
  const double sx = std::sin(a) / p.radiusX;
  const double cy = std::cos(a) / p.radiusY;
  double r = 1 / std::sqrt(sx * sx + cy * cy);
  r *= 1 - 0.07 * std::cos(a);  // pear: fuller towards the bottom
  double bumps = 0.24 * Bump(a, p.rightArm, 0.14) + 0.24 * Bump(a, p.leftArm, 0.14);
  bumps += p.leftFoot * Bump(a, std::numbers::pi + 0.42, 0.17);
  bumps += p.rightFoot * Bump(a, std::numbers::pi - 0.42, 0.17);
  return Along(p.centre, a, r * (1 + bumps));
}

Point EyeCentre(const Pose& p, double side) {
  return {p.centre.x + side * 0.36 * p.radiusX, p.centre.y - 0.3 * p.radiusY};
}

Point Eye(const Pose& p, double side, double u) {
  const Point c = EyeCentre(p, side);
  const double a = kTau * u;
  return {c.x + 0.17 * p.radiusX * std::sin(a), c.y - 0.2 * p.radiusY * std::cos(a)};
}

// The sine is 0 at both ends and 1 in the middle, and y grows downwards, so the corners sit higher
// than the centre.
Point Mouth(const Pose& p, double u) {
  const double x = (u - 0.5) * 0.6 * p.radiusX;
  const double y = 0.1 * p.radiusY + 0.17 * p.radiusY * std::sin(std::numbers::pi * u);
  return {p.centre.x + x, p.centre.y + y};
}

// A short stem out of the top of the head that turns into a clockwise curl.
Point Sprout(const Pose& p, double u) {
  constexpr double kStem = 0.3;
  // Rooted on the outline at u = 0, so the stem stays attached as the head moves.
  const Point base = Outline(p, 0);
  const double stemLength = 0.06;
  const double lean = p.sproutLean;
  Point local;
  if (u < kStem) {
    const double t = u / kStem;
    local = {0, -stemLength * t};
  } else {
    const double t = (u - kStem) / (1 - kStem);
    // At t = 0 the curl is at angle pi with radius 0.04, giving (0, -0.06), exactly the stem's tip
    // and heading upwards as the stem does. The radius then shrinks to 0.018.
    const double turn = std::numbers::pi + t * 1.6 * std::numbers::pi;
    const double radius = 0.04 * (1 - 0.55 * t);
    local = {0.04 + radius * std::cos(turn), -stemLength + radius * std::sin(turn)};
  }
  const double c = std::cos(lean), s = std::sin(lean);
  return {base.x + c * local.x - s * local.y, base.y + s * local.x + c * local.y};
}

}  // namespace

bool IsClosed(FigureCurve curve) {
  return curve == FigureCurve::Outline || curve == FigureCurve::LeftEye || curve == FigureCurve::RightEye;
}

Point FigureCurvePoint(FigureCurve curve, double u, double phase) {
  const Pose p = PoseAt(Wrap01(phase));
  // Wrapping an open curve would send u = 1 back to its start, so those are clamped instead.
  u = IsClosed(curve) ? Wrap01(u) : std::clamp(u, 0.0, 1.0);
  switch (curve) {
    case FigureCurve::Outline: return Outline(p, u);
    case FigureCurve::LeftEye: return Eye(p, -1, u);
    case FigureCurve::RightEye: return Eye(p, 1, u);
    case FigureCurve::Mouth: return Mouth(p, u);
    case FigureCurve::Sprout: return Sprout(p, u);
  }
  return {};
}

Point FigureOutline(double u, double phase) { return FigureCurvePoint(FigureCurve::Outline, u, phase); }

Polyline SampleFigureCurve(FigureCurve curve, double phase, int count) {
  Polyline points;
  const bool closed = IsClosed(curve);
  for (int i = 0; i < count; ++i) {
    // A count of 1 on an open curve takes u = 0, which avoids dividing by zero.
    const double u = closed ? double(i) / count : (count > 1 ? double(i) / (count - 1) : 0.0);
    points.push_back(FigureCurvePoint(curve, u, phase));
  }
  return points;
}

Point FigureBodyCentre(double phase) { return PoseAt(Wrap01(phase)).centre; }

Point FigureEyeCentre(FigureCurve eye, double phase) {
  return EyeCentre(PoseAt(Wrap01(phase)), eye == FigureCurve::LeftEye ? -1 : 1);
}

}  // namespace shapes
