/*
 * Checks the door and figure shapes, the line clipping and the font reader against geometric
 * properties instead of stored drawings. Curves are sampled at several phases and door poses at
 * several openings, then tested for continuity, containment and limits. Containment is itself
 * decided through RemoveInside, so a failure there can show up in the figure and door tests as
 * well. The font test writes its own small font file and needs no installed fonts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tools/shapes/door_shape.h"
#include "tools/shapes/figure_shape.h"
#include "tools/shapes/hershey_font.h"

namespace shapes {
namespace {

double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The probe is only 1e-9 long, so it stands for the point itself, and an empty result means the
// polygon swallowed it.
bool Inside(Point p, const Polyline& polygon) {
  // A point is inside when a segment from it to far away is cut by the polygon's border an odd
  // number of times; RemoveInside keeps nothing of a segment that lies wholly inside.
  return RemoveInside({{p, {p.x + 1e-9, p.y}}}, polygon).empty();
}

TEST(FigureShape, EveryCurveIsContinuousAndStaysOnThePicture) {
  for (double phase : {0.0, 0.2, 0.55, 0.9}) {
    for (int c = 0; c < kFigureCurveCount; ++c) {
      const auto curve = static_cast<FigureCurve>(c);
      const Polyline points = SampleFigureCurve(curve, phase, 4000);
      // A closed curve also has its last sample checked against the first; an open one has no such
      // pair, as its ends need not meet.
      const size_t segments = IsClosed(curve) ? points.size() : points.size() - 1;
      for (size_t i = 0; i < segments; ++i) {
        ASSERT_LT(Distance(points[i], points[(i + 1) % points.size()]), 0.002)
            << "curve " << c << " phase " << phase << " at " << i;
      }
      for (Point p : points) {
        ASSERT_GT(p.x, 0.05);
        ASSERT_LT(p.x, 0.95);
        ASSERT_GT(p.y, 0.05);
        ASSERT_LT(p.y, 0.95);
      }
    }
  }
}

TEST(FigureShape, PhaseMovesTheFigureGentlyAndWrapsAround) {
  double largest = 0;
  for (int i = 0; i < 200; ++i) {
    const double u = i / 200.0;
    // Phases 0 and 1 must give the same point up to rounding, otherwise a repeating cycle would
    // jump at the seam.
    EXPECT_LT(Distance(FigureOutline(u, 0.0), FigureOutline(u, 1.0)), 1e-12);
    EXPECT_LT(Distance(FigureOutline(u, 0.3), FigureOutline(u, 0.31)), 0.004);
    // Compares poses a quarter of a cycle apart and keeps the largest shift of any sampled point.
    // The two limits below then catch both a frozen figure and one that strays too far.
    largest = std::max(largest, Distance(FigureOutline(u, 0.0), FigureOutline(u, 0.25)));
  }
  EXPECT_GT(largest, 0.01) << "the figure should visibly move over a cycle";
  EXPECT_LT(largest, 0.08) << "nearby phases should stay near the silhouette";
}

TEST(FigureShape, FaceLiesInsideTheBodyAndTheSproutGrowsFromTheHead) {
  for (double phase : {0.0, 0.4, 0.8}) {
    const Polyline body = SampleFigureCurve(FigureCurve::Outline, phase, 720);
    for (FigureCurve feature : {FigureCurve::LeftEye, FigureCurve::RightEye, FigureCurve::Mouth}) {
      for (Point p : SampleFigureCurve(feature, phase, 50)) EXPECT_TRUE(Inside(p, body));
    }
    const Polyline sprout = SampleFigureCurve(FigureCurve::Sprout, phase, 50);
    EXPECT_LT(DistanceToPolyline(sprout.front(), body, true), 0.002);
    // Starts at 1 because the sprout's first point sits on the body outline, where inside and
    // outside are not clearly separated.
    for (size_t i = 1; i < sprout.size(); ++i) EXPECT_FALSE(Inside(sprout[i], body));
  }
  EXPECT_LT(FigureEyeCentre(FigureCurve::LeftEye, 0).x, FigureEyeCentre(FigureCurve::RightEye, 0).x);
}

TEST(DoorShape, ClosedLeafFillsTheOpeningAndOpenLeafStandsLeftOfIt) {
  const DoorLayout& d = Door();
  const DoorLeafShape closed = DoorLeaf(0);
  EXPECT_TRUE(closed.frontFaceVisible);
  for (Point p : closed.face) {
    EXPECT_GE(p.x, d.openingLeft - 1e-9);
    EXPECT_LE(p.x, d.openingRight);
    EXPECT_GE(p.y, d.openingTop);
    EXPECT_LE(p.y, d.floorY);
  }
  // Corner 3 belongs to the swinging side, which must reach across to the right of the opening
  // when the leaf is shut.
  EXPECT_NEAR(closed.face[3].x, d.openingRight, 0.01);

  const DoorLeafShape open = DoorLeaf(1);
  EXPECT_FALSE(open.frontFaceVisible);
  // Corners 2 and 3 are the top and bottom of the swinging side. Fully open, that side lies left
  // of the opening and nearer the viewer, so it extends above the opening's top and below the
  // floor line.
  EXPECT_LT(open.face[2].x, d.openingLeft - 0.05);
  EXPECT_LT(open.face[2].y, d.openingTop) << "the near edge looks taller in perspective";
  EXPECT_GT(open.face[3].y, d.floorY);
  EXPECT_FALSE(open.edge.empty());
}

TEST(DoorShape, PanelsAndKnobStayOnTheLeafAtEveryOpening) {
  for (double open : {0.0, 0.25, 0.5, 0.75, 1.0}) {
    const DoorLeafShape leaf = DoorLeaf(open);
    // The handle is tested against the whole silhouette and the panels against the face alone, so
    // the handle may reach past the face while the panels may not.
    const Polyline outline = leaf.Silhouette();
    for (const Polyline& panel : leaf.panels) {
      for (Point p : panel) EXPECT_TRUE(Inside(p, leaf.face)) << "open " << open;
    }
    for (Point p : leaf.handle) EXPECT_TRUE(Inside(p, outline)) << "open " << open;
    for (Point p : leaf.face) EXPECT_LT(DistanceToPolyline(p, outline, true), 1e-9);
  }
}

TEST(DoorShape, WallLinesMeetTheLayout) {
  const DoorLayout& d = Door();
  const std::vector<Polyline> lines = DoorWallLines();
  const Polyline back = DoorwayBack();
  // The reveal's back edge lies inside the opening, nearer the vanishing point.
  for (Point p : back) {
    EXPECT_GT(p.x, d.openingLeft);
    EXPECT_LT(p.x, d.openingRight);
  }
  for (const Polyline& line : lines) {
    for (Point p : line) {
      EXPECT_GE(p.x, 0);
      EXPECT_LE(p.x, 1);
      // The highest lines allowed are those of the frame, one frame width above the opening; the
      // small margin absorbs rounding.
      EXPECT_GE(p.y, d.openingTop - d.frameWidth - 1e-9);
      EXPECT_LE(p.y, d.floorY + 1e-9);
    }
  }
}

struct CutCase {
  const char* name;
  Polyline line;
  size_t pieces;
  double keptLength;
};

TEST(Geometry, RemoveInsideCutsLinesAtTheBorder) {
  // The square spans 0.4 to 0.6 both ways. The crossing line of length 1 loses 0.2 and keeps 0.8
  // in two pieces. The bent line keeps 0.4 before it enters at the top and 0.4 after it leaves on
  // the right, with its corner removed.
  const Polyline square = {{0.4, 0.4}, {0.6, 0.4}, {0.6, 0.6}, {0.4, 0.6}};
  const CutCase cases[] = {
      {"crossing", {{0.0, 0.5}, {1.0, 0.5}}, 2, 0.8},
      {"inside", {{0.45, 0.5}, {0.55, 0.5}}, 0, 0.0},
      {"outside", {{0.0, 0.1}, {1.0, 0.1}}, 1, 1.0},
      {"bent in and out", {{0.5, 0.0}, {0.5, 0.5}, {1.0, 0.5}}, 2, 0.8},
  };
  for (const CutCase& c : cases) {
    const std::vector<Polyline> kept = RemoveInside({c.line}, square);
    ASSERT_EQ(kept.size(), c.pieces) << c.name;
    double length = 0;
    for (const Polyline& piece : kept) {
      for (size_t i = 0; i + 1 < piece.size(); ++i) length += Distance(piece[i], piece[i + 1]);
    }
    EXPECT_NEAR(length, c.keptLength, 1e-9) << c.name;
  }
}

TEST(HersheyFont, ReadsPenUpsMarginsAndRecordsThatWrapAndSetsALine) {
  const std::filesystem::path path = std::filesystem::path(TROV_BINARY_DIR) / "fixture.jhf";
  {
    // The inner scope closes the stream, so everything is on disk before the font is loaded. The
    // loader rejects fewer than 95 records, hence the filler glyphs.
    std::ofstream out(path);
    for (int i = 0; i < 95; ++i) {
      // 'A' is 65 and the space is 32, so its record is number 33 counting from zero.
      if (i == 33)  // 'A', wrapped after the first pen-up
        out << "  501  9I[RFJ[ R\nRFZ[ RMTWT\n";
      else out << "12345  1JZ\n";
    }
  }
  const HersheyFont font = LoadHersheyFont(path.string());
  const Glyph& a = font.Get('A');
  // The margins 'I' and '[' lie nine characters either side of 'R'.
  EXPECT_EQ(a.left, -9.0);
  EXPECT_EQ(a.right, 9.0);
  ASSERT_EQ(a.strokes.size(), 3u);
  EXPECT_EQ(a.strokes[1].front().x, 0.0);
  EXPECT_EQ(a.strokes[1].back().x, 8.0);
  EXPECT_EQ(a.strokes[2].back().y, 2.0);
  // The filler's count of 1 is used up by the margins, which leaves a glyph with width but no
  // strokes.
  EXPECT_TRUE(font.Get(' ').strokes.empty());
  // 0x7f gives index 95, the first one past the end of this font.
  EXPECT_THROW(font.Get('\x7f'), std::runtime_error);
  EXPECT_THROW(LoadHersheyFont((path.parent_path() / "missing.jhf").string()), std::runtime_error);

  // Each letter's box starts where the last one's ended: A's first point, at x = 0 in its box
  // from -9 to 9, lands at 9, and after A's 18 and the space's 16 at 43.
  const std::vector<Polyline> line = HersheyText(font, "A A");
  // Three strokes for each 'A' and none for the space.
  ASSERT_EQ(line.size(), 6u);
  EXPECT_EQ(line[0].front().x, 9.0);
  EXPECT_EQ(line[3].front().x, 43.0);
  EXPECT_EQ(line[3].front().y, line[0].front().y);
}

}  // namespace
}  // namespace shapes
