// The open door: flat colours with a little shading, drawn on the shared door geometry so the
// line animation traces it exactly.
#include <algorithm>
#include <cmath>

#include "tools/pictures/pictures.h"
#include "tools/shapes/door_shape.h"
#include "tools/shapes/raster.h"

namespace pictures {
namespace {

constexpr int kSize = 512;

const Colour kWallTop = Hex(0x1B5C8C), kWallBottom = Hex(0x0D3C63);
const Colour kFloorNear = Hex(0x5A3016), kFloorFar = Hex(0x7A4522), kBoardLine = Hex(0x3E1F0C);
const Colour kTrim = Hex(0xEADFC8), kTrimShade = Hex(0xB9AC92);
const Colour kRevealLit = Hex(0x2F78AA), kRevealShade = Hex(0x0A2E4C), kRevealTop = Hex(0x0E3D63);
const Colour kDark = Hex(0x04070C), kLeaf = Hex(0xF07A1E), kLeafEdge = Hex(0xFFB064);
const Colour kPanel = Hex(0xD9640F), kPanelLight = Hex(0xFF9D4A), kPanelDark = Hex(0xA84A08);
const Colour kBrass = Hex(0xF4D27A), kInk = Hex(0x0A1420, 0.85f);

// Door geometry is in fractions of the picture, 0 to 1, and this turns it into pixels. Fill and
// Lines convert for themselves, so pass them fractions; shapes given straight to Rasterise must be
// in pixels already.
Point Px(Point p) { return {p.x * kSize, p.y * kSize}; }
Polyline Px(const Polyline& line) {
  Polyline out;
  for (Point p : line) out.push_back(Px(p));
  return out;
}
Mask Fill(const Polyline& polygon) { return Rasterise({Px(polygon)}, kSize, kSize); }
// The points are fractions but the width is in pixels. Open lines and closed outlines need
// separate calls, since one flag serves the whole list.
Mask Lines(const std::vector<Polyline>& lines, double width, bool closed) {
  Shape shape;
  for (const Polyline& l : lines) Append(shape, Stroke(Px(l), width, closed));
  return Rasterise(shape, kSize, kSize);
}

void PaintWall(Image& image) {
  const shapes::DoorLayout& d = shapes::Door();
  const Point vp = Px(d.vanishingPoint);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // A soft pool of light above the doorway, darker towards the corners.
      const float fall = float(std::hypot((x - vp.x) / 420.0, (y - vp.y + 90) / 360.0));
      // The distance is elliptical, measured from 90 pixels above the vanishing point. The mix
      // starts at 0.35 there and reaches the full dark colour at distance 1, where min holds it.
      image.at(x, y) = Mix(kWallTop, kWallBottom, std::min(1.f, 0.35f + 0.65f * fall));
    }
  }
}

void PaintFloor(Image& image) {
  const shapes::DoorLayout& d = shapes::Door();
  const double top = d.floorY * kSize;
  // The colour runs from far to near between the floor's top edge and the bottom of the picture.
  PaintWith(image, Fill({{0, d.floorY}, {1, d.floorY}, {1, 1}, {0, 1}}),
            [&](int, int y) { return Mix(kFloorFar, kFloorNear, float((y - top) / (kSize - top))); });
  // Boards run towards the vanishing point.
  std::vector<Polyline> boards;
  const Point vp = d.vanishingPoint;
  for (int i = -12; i <= 14; ++i) {
    const double x = 0.53 + i * 0.07;
    // Extends the line from the vanishing point through (x, floorY) down to y = 1.02. t is the
    // ratio of the two vertical distances, so t = 1 would give x back. Ending at 1.02 puts the
    // line's end below the picture.
    const double t = (1.02 - vp.y) / (d.floorY - vp.y);
    boards.push_back({{x, d.floorY}, {vp.x + (x - vp.x) * t, 1.02}});
  }
  for (double y : {0.86, 0.925}) boards.push_back({{0, y}, {1, y}});
  Paint(image, Lines(boards, 1.6, false), kBoardLine);
}

// A small framed sunset on the wall right of the door, and a light switch: the room is lived in.
void PaintWallDetails(Image& image) {
  const Polyline frame = {{0.8, 0.3}, {0.95, 0.3}, {0.95, 0.48}, {0.8, 0.48}};
  const Polyline canvas = {{0.812, 0.312}, {0.938, 0.312}, {0.938, 0.468}, {0.812, 0.468}};
  Shape shadow = Transform(Shape{Px(frame)}, Affine::Translate(-4, 5));
  // Offset to the left and down, like the leaf's shadow, so both agree on where the light comes
  // from.
  Paint(image, GaussianBlur(Rasterise(shadow, kSize, kSize), 3), Hex(0x03121F, 0.5f));
  Paint(image, Fill(frame), kTrim);
  // Corners 0 and 2 are top left and bottom right, which gives the gradient its range, about y 160
  // to 240.
  const Point top = Px(canvas[0]), bottom = Px(canvas[2]);
  PaintWith(image, Fill(canvas),
            [&](int, int y) { return Mix(Hex(0xFFC46B), Hex(0xE0503A), float((y - top.y) / (bottom.y - top.y))); });
  // Sun and hills are clipped to the canvas. The hills run from 0.80 to 0.95 while the canvas
  // spans 0.812 to 0.938, so unclipped they would spill onto the frame.
  const Mask inside = Fill(canvas);
  Paint(image, Intersect(Rasterise(Circle(Px(Point{0.875, 0.41}), 13), kSize, kSize), inside), Hex(0xFFF1C9));
  // Painted after the sun so that the ridge covers part of its lower edge.
  Paint(image, Intersect(Fill({{0.80, 0.47}, {0.84, 0.41}, {0.88, 0.44}, {0.92, 0.40}, {0.95, 0.47}}), inside),
        Hex(0x2B1630));
  Paint(image, Lines({frame}, 1.4, true), kInk);
  const Polyline plate = {{0.772, 0.5}, {0.797, 0.5}, {0.797, 0.538}, {0.772, 0.538}};
  Paint(image, Fill(plate), kTrim);
  Paint(image, Fill({{0.781, 0.509}, {0.788, 0.509}, {0.788, 0.529}, {0.781, 0.529}}), kTrimShade);
  Paint(image, Lines({plate}, 1.2, true), kInk);
}

void PaintFrame(Image& image) {
  const shapes::DoorLayout& d = shapes::Door();
  const double ol = d.openingLeft - d.frameWidth, orr = d.openingRight + d.frameWidth;
  const double ot = d.openingTop - d.frameWidth;
  // The skirting crosses the full width, doorway included; the frame and the doorway painted later
  // cover the middle.
  Paint(image, Fill({{0, d.skirtingY}, {1, d.skirtingY}, {1, d.floorY}, {0, d.floorY}}), kTrimShade);
  Paint(image, Fill({{0, d.skirtingY}, {1, d.skirtingY}, {1, d.skirtingY + 0.006}, {0, d.skirtingY + 0.006}}), kTrim);
  // A solid slab, not a ring: PaintDoorway must run afterwards to cut the opening out of it.
  Paint(image, Fill({{ol, d.floorY}, {ol, ot}, {orr, ot}, {orr, d.floorY}}), kTrim);
  // A thin shaded bevel on the inner side of the architrave.
  const double b = 0.008;
  // Also solid, and 0.008 (about 4 pixels) larger than the opening at the sides and top, so only
  // that rim remains once the doorway is painted.
  Paint(image,
        Fill({{d.openingLeft - b, d.floorY},
              {d.openingLeft - b, d.openingTop - b},
              {d.openingRight + b, d.openingTop - b},
              {d.openingRight + b, d.floorY}}),
        kTrimShade);
}

void PaintDoorway(Image& image) {
  const shapes::DoorLayout& d = shapes::Door();
  // The corners run bottom left, top left, top right, bottom right. Each quad below joins one side
  // of the opening to the matching side of this back outline, so a different order would twist
  // them.
  const Polyline back = shapes::DoorwayBack();
  const Point fl{d.openingLeft, d.floorY}, ftl{d.openingLeft, d.openingTop};
  const Point ftr{d.openingRight, d.openingTop}, fr{d.openingRight, d.floorY};
  Paint(image, Fill({fl, ftl, ftr, fr}), kDark);
  Paint(image, Fill({fl, ftl, back[1], back[0]}), kRevealLit);
  Paint(image, Fill({fr, ftr, back[2], back[3]}), kRevealShade);
  Paint(image, Fill({ftl, ftr, back[2], back[1]}), kRevealTop);
  Paint(image, Fill({fl, fr, back[3], back[0]}), kFloorFar);
  // Beyond the doorway: a dark room with the faintest glow near the floor.
  const Point b0 = Px(back[0]), b2 = Px(back[2]);
  PaintWith(image, Fill(back), [&](int x, int y) {
    // fy goes from 0 at the top to 1 at the floor, and fx from 0 in the middle to 0.5 at the
    // sides. The glow is therefore full at the floor's centre, 0.2 at its corners and 0.25 halfway
    // up the middle.
    const float fy = float((y - b2.y) / (b0.y - b2.y));
    const float fx = float(std::abs(x - 0.5 * (b0.x + b2.x)) / (b2.x - b0.x));
    return Mix(kDark, Hex(0x14263A), std::max(0.f, fy * fy * (1 - 1.6f * fx)));
  });
}

void PaintLeaf(Image& image) {
  // PaintInk asks for the leaf with the same argument; the two must match or the ink leaves the
  // painted edges.
  const shapes::DoorLeafShape leaf = shapes::DoorLeaf(1);
  // The leaf's soft shadow falls on the wall to its left.
  Shape shadow = Transform(Shape{Px(leaf.Silhouette())}, Affine::Translate(-14, 6));
  Paint(image, GaussianBlur(Rasterise(shadow, kSize, kSize), 7), Hex(0x03121F, 0.55f));
  if (!leaf.edge.empty()) Paint(image, Fill(leaf.edge), kLeafEdge);
  // Corner 0 lies on the hinge side and corner 3 on the free side. Their x values must differ,
  // because the shading divides by the distance between them.
  const Point hinge = Px(leaf.face[0]), free = Px(leaf.face[3]);
  // Squaring t gathers the shade near the hinge: halfway across the leaf only a quarter of it is
  // mixed in.
  PaintWith(image, Fill(leaf.face), [&](int x, int) {
    // Darker towards the hinge, where the leaf turns away from the light.
    const float t = float(std::clamp((x - free.x) / (hinge.x - free.x), 0.0, 1.0));
    return Mix(kLeaf, Hex(0xC85A0E), t * t);
  });
  for (const Polyline& panel : leaf.panels) {
    Paint(image, Fill(panel), kPanel);
    // Sunken panels: lit along one long side, shaded along the other.
    Paint(image, Lines({{panel[0], panel[1]}}, 2.2, false), kPanelDark);
    // Dark goes on the two sides meeting at corner 1, light on the two meeting at corner 3. The
    // light strokes come second and so lie on top at the shared corners.
    Paint(image, Lines({{panel[1], panel[2]}}, 2.2, false), kPanelDark);
    Paint(image, Lines({{panel[2], panel[3]}}, 2.2, false), kPanelLight);
    Paint(image, Lines({{panel[3], panel[0]}}, 2.2, false), kPanelLight);
  }
  Paint(image, Fill(leaf.handle), kBrass);
  // The bounds place a small glint up and left of the handle's middle, at 38% across and 35% down.
  const Bounds knob = BoundsOf({Px(leaf.handle)});
  Paint(
      image,
      Rasterise(Circle({knob.left + 0.38 * (knob.right - knob.left), knob.top + 0.35 * (knob.bottom - knob.top)}, 1.6),
                kSize, kSize),
      Hex(0xFFFFFF, 0.9f));
}

void PaintInk(Image& image) {
  const shapes::DoorLeafShape leaf = shapes::DoorLeaf(1);
  // Ink is painted over everything, so wall lines behind the leaf have to be removed first or they
  // would show through it.
  std::vector<Polyline> wall = shapes::RemoveInside(shapes::DoorWallLines(), leaf.Silhouette());
  Paint(image, Lines(wall, 1.4, false), kInk);
  std::vector<Polyline> leafLines = {leaf.face, leaf.handle};
  // The edge can be empty, as in PaintLeaf, and is then left out of the outlines.
  if (!leaf.edge.empty()) leafLines.push_back(leaf.edge);
  Paint(image, Lines(leafLines, 1.4, true), kInk);
}

}  // namespace

Image DoorPicture() {
  Image image(kSize, kSize);
  // Painted from back to front. The wall fills the whole picture, the floor and frame cover parts
  // of it, the doorway opens the frame, the leaf goes over them, and the ink comes last.
  PaintWall(image);
  PaintFloor(image);
  PaintWallDetails(image);
  PaintFrame(image);
  PaintDoorway(image);
  PaintLeaf(image);
  PaintInk(image);
  return image;
}

}  // namespace pictures
