#pragma once
// The door drawing: a doorway in a wall seen from the front, with the door leaf swung open
// towards the viewer on hinges at the doorway's left side. The door picture and the door line
// animation both come from here, so the lines lie on the picture.
//
// Coordinates are normalised picture coordinates (see geometry.h). The wall is the plane z = 0,
// z grows towards the viewer, and everything is projected with one simple perspective (a single
// vanishing point), so the drawing stays consistent at every opening.

#include <vector>

#include "tools/shapes/geometry.h"

namespace shapes {

// The fixed layout of wall, doorway and frame, for the picture's flat areas.
struct DoorLayout {
  double floorY;                                 // where wall meets floor, across the whole width
  double skirtingY;                              // top of the skirting board
  double openingLeft, openingRight, openingTop;  // the doorway's front edge; bottom is floorY
  double frameWidth;                             // width of the architrave around the opening
  double wallDepth;                              // thickness of the wall (the reveal inside the opening)
  Point vanishingPoint;                          // centre of the perspective
  double focalLength;                            // distance of the eye from the wall
  double leafThickness;
  double fullOpenDegrees;  // the leaf's angle at open = 1
};
const DoorLayout& Door();

// Projects a point of the room (x, y on the wall plane, z towards the viewer) into the picture.
Point ProjectDoorPoint(double x, double y, double z);

// The back edge of the opening (where the reveal meets the room beyond), projected:
// bottom-left, top-left, top-right, bottom-right.
Polyline DoorwayBack();

// The lines of wall, frame and floor, in the order a hand would draw them: architrave,
// opening, reveal, floor and skirting. Lines behind an open leaf are not removed; use
// RemoveInside with DoorLeafShape::Silhouette() for that.
std::vector<Polyline> DoorWallLines();

// The leaf at an opening amount: 0 closed (it fills the opening), 1 the pose of the picture.
// Polygons are closed implicitly (last point joins the first).
struct DoorLeafShape {
  Polyline face;                 // the visible face: hinge bottom, hinge top, free top, free bottom
  Polyline edge;                 // the thickness strip along the free edge, on the visible side
  std::vector<Polyline> panels;  // two sunken panels on the visible face, upper and lower
  Polyline handle;               // a round knob on the visible face near the free edge
  bool frontFaceVisible;         // false once the leaf has turned its back to the viewer
  Polyline Silhouette() const;   // face and edge together: what the leaf covers
};
DoorLeafShape DoorLeaf(double open);

}  // namespace shapes
