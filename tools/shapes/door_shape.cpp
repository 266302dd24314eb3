/*
 * Builds the door drawing from one fixed layout and one perspective. DoorLeaf turns an opening
 * amount into a frame in room space, picks points on the leaf through LeafPoint and projects them
 * last, so all its parts swing together. Visibility is decided in room space, before projection,
 * by testing a surface's normal against the eye. Silhouette then works on the projected points
 * alone.
 */
#include "tools/shapes/door_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace shapes {
namespace {

struct Vec {
  double x, y, z;
};

Vec Add(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec Scale(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point Project(Vec v) { return ProjectDoorPoint(v.x, v.y, v.z); }

// A small gap keeps the closed leaf inside the opening rather than on its border.
constexpr double kLeafGap = 0.004;

// Local axes of the leaf in room space. Across and normal stay perpendicular unit vectors, so
// distances along them are true lengths.
struct LeafFrame {
  Vec hinge;   // bottom of the hinge line on the front face
  Vec across;  // unit vector from hinge to free edge
  Vec normal;  // front face normal (towards the viewer when closed)
  double width, height;
};

// At open = 0 across is (1, 0, 0) and normal (0, 0, 1), flat in the wall; a growing angle moves
// the free edge towards the viewer. The gap is left at the bottom, the top and the free edge but
// not at the hinge, which gives a width of 0.71 - 0.43 - 0.004 = 0.276.
LeafFrame LeafAt(double open) {
  const DoorLayout& d = Door();
  const double angle = open * d.fullOpenDegrees * std::numbers::pi / 180.0;
  LeafFrame f;
  f.hinge = {d.openingLeft, d.floorY - kLeafGap, 0};
  f.across = {std::cos(angle), 0, std::sin(angle)};
  f.normal = {-std::sin(angle), 0, std::cos(angle)};
  f.width = d.openingRight - d.openingLeft - kLeafGap;
  f.height = d.floorY - d.openingTop - 2 * kLeafGap;
  return f;
}

// Point of a face of the leaf: s across (0 hinge, 1 free edge), h up (0 bottom, 1 top),
// lifted along the face normal by `lift` (negative: into the leaf).
Vec LeafPoint(const LeafFrame& f, double s, double h, double lift) {
  Vec p = Add(f.hinge, Scale(f.across, s * f.width));
  // Picture y grows downwards, so going up the leaf subtracts.
  p.y -= h * f.height;
  return Add(p, Scale(f.normal, lift));
}

// Has to be the point ProjectDoorPoint projects from, or the visibility tests would disagree with
// the drawn perspective.
Vec Eye() {
  const DoorLayout& d = Door();
  return {d.vanishingPoint.x, d.vanishingPoint.y, d.focalLength};
}

// The normal need not have unit length, as only the sign counts. A surface seen exactly edge-on
// gives 0 and is treated as hidden.
bool FacesEye(Vec point, Vec normal) {
  const Vec e = Eye();
  return Dot(normal, {e.x - point.x, e.y - point.y, e.z - point.z}) > 0;
}

Polyline FaceQuad(const LeafFrame& f, double s0, double s1, double h0, double h1, double lift) {
  return {Project(LeafPoint(f, s0, h0, lift)), Project(LeafPoint(f, s0, h1, lift)), Project(LeafPoint(f, s1, h1, lift)),
          Project(LeafPoint(f, s1, h0, lift))};
}

Polyline Knob(const LeafFrame& f, double lift, double side) {
  constexpr int kSegments = 16;
  constexpr double kRadius = 0.011;
  const double s0 = 0.9, h0 = 0.48;
  Polyline knob;
  for (int i = 0; i < kSegments; ++i) {
    const double a = 2 * std::numbers::pi * i / kSegments;
    // s and h are fractions of the leaf's width and height, so the radius is divided by each to
    // keep the knob round on the face.
    const double s = s0 + kRadius * std::cos(a) / f.width;
    const double h = h0 + kRadius * std::sin(a) / f.height;
    knob.push_back(Project(LeafPoint(f, s, h, lift + side * 0.01)));
  }
  return knob;
}

}  // namespace

// Built on the first call and shared from then on. The named initialisers have to keep the member
// order of DoorLayout.
const DoorLayout& Door() {
  static const DoorLayout layout{
      .floorY = 0.82,
      .skirtingY = 0.79,
      .openingLeft = 0.43,
      .openingRight = 0.71,
      .openingTop = 0.2,
      .frameWidth = 0.036,
      .wallDepth = 0.09,
      .vanishingPoint = {0.53, 0.47},
      .focalLength = 1.5,
      .leafThickness = 0.02,
      .fullOpenDegrees = 122,
  };
  return layout;
}

// The scale k is 1 on the wall, so points there stay put, and grows towards the viewer; z must
// stay below the focal length. At the back of the wall k = 1.5 / 1.59, about 0.943, which moves
// the opening's left side from 0.43 to about 0.436.
Point ProjectDoorPoint(double x, double y, double z) {
  const DoorLayout& d = Door();
  const double k = d.focalLength / (d.focalLength - z);
  return {d.vanishingPoint.x + (x - d.vanishingPoint.x) * k, d.vanishingPoint.y + (y - d.vanishingPoint.y) * k};
}

Polyline DoorwayBack() {
  const DoorLayout& d = Door();
  const double z = -d.wallDepth;
  return {ProjectDoorPoint(d.openingLeft, d.floorY, z), ProjectDoorPoint(d.openingLeft, d.openingTop, z),
          ProjectDoorPoint(d.openingRight, d.openingTop, z), ProjectDoorPoint(d.openingRight, d.floorY, z)};
}

std::vector<Polyline> DoorWallLines() {
  const DoorLayout& d = Door();
  const double outerLeft = d.openingLeft - d.frameWidth;
  const double outerRight = d.openingRight + d.frameWidth;
  const double outerTop = d.openingTop - d.frameWidth;
  const Polyline back = DoorwayBack();
  // Points on the wall plane are used as they are, since projection leaves them unchanged; the
  // reveal lines join them to the projected back corners, whose order in DoorwayBack matters here.
  return {
      {{outerLeft, d.floorY}, {outerLeft, outerTop}, {outerRight, outerTop}, {outerRight, d.floorY}},
      {{d.openingLeft, d.floorY},
       {d.openingLeft, d.openingTop},
       {d.openingRight, d.openingTop},
       {d.openingRight, d.floorY}},
      back,
      {{d.openingLeft, d.openingTop}, back[1]},
      {{d.openingRight, d.openingTop}, back[2]},
      {{d.openingLeft, d.floorY}, back[0]},
      {{d.openingRight, d.floorY}, back[3]},
      {{0, d.floorY}, {outerLeft, d.floorY}},
      {{outerRight, d.floorY}, {1, d.floorY}},
      {{0, d.skirtingY}, {outerLeft, d.skirtingY}},
      {{outerRight, d.skirtingY}, {1, d.skirtingY}},
  };
}

DoorLeafShape DoorLeaf(double open) {
  const DoorLayout& d = Door();
  const LeafFrame f = LeafAt(open);
  DoorLeafShape leaf;
  // The sign is the same for every point of the face. The eye is 0.1 right of the hinge and 1.5 in
  // front, so the front turns away at atan(15), about 86 degrees or open = 0.71, a little before a
  // right angle.
  leaf.frontFaceVisible = FacesEye(LeafPoint(f, 0.5, 0.5, 0), f.normal);
  // The visible face is the front one, or the back one a leaf's thickness behind it.
  const double lift = leaf.frontFaceVisible ? 0 : -d.leafThickness;
  const double side = leaf.frontFaceVisible ? 1 : -1;
  leaf.face = FaceQuad(f, 0, 1, 0, 1, lift);
  // The free edge comes into view at about 7 degrees; below that, as when closed, the edge stays
  // empty and the face alone makes the silhouette.
  if (FacesEye(LeafPoint(f, 1, 0.5, -0.5 * d.leafThickness), f.across)) {
    leaf.edge = {Project(LeafPoint(f, 1, 1, 0)), Project(LeafPoint(f, 1, 0, 0)),
                 Project(LeafPoint(f, 1, 0, -d.leafThickness)), Project(LeafPoint(f, 1, 1, -d.leafThickness))};
  }
  leaf.panels = {FaceQuad(f, 0.2, 0.78, 0.56, 0.92, lift), FaceQuad(f, 0.2, 0.78, 0.08, 0.46, lift)};
  leaf.handle = Knob(f, lift, side);
  return leaf;
}

// The leaf is a box and the projection of a box is convex, so its outline is the hull.
Polyline DoorLeafShape::Silhouette() const {
  // Face and edge share two corners, so duplicates are expected; they give a cross product of 0
  // and are dropped below.
  Polyline points = face;
  points.insert(points.end(), edge.begin(), edge.end());
  std::sort(points.begin(), points.end(), [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  // The hull is built as two chains over the points sorted by x, and this size is enough for both
  // before trimming.
  Polyline hull(2 * points.size());
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The way back starts at the second last point. The limit lower stops this pass from removing
  // points of the first chain.
  for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The second chain ends on the starting point again, so that repeat is cut off.
  hull.resize(k - 1);
  return hull;
}

}  // namespace shapes
