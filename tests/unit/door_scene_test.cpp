/*
 * Sets the global MusicTime, draws the door scene or just its surface, and checks the OpenGL calls
 * that were recorded. Times are counted in sixteenths: a fade-in from 64 to 80, then a second
 * phase up to 112 in which the door ripples, tilts from 84 and flies off from 88, a line drawing
 * fades in over it, and a figure appears from 96. Cases sit on both sides of a boundary where a
 * jump could occur. The recording grows with each draw, so it is cleared before each one whose
 * calls are counted or indexed.
 */
#include "scenes/door_scene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "assets/show_assets.h"
#include "render/music_time.h"
#include "render/vector_math.h"
#include "tests/support/recording_gl.h"
#include "tests/unit/early_scenes_fixture.h"

namespace {

using early_scenes::DrawnStrips;
using early_scenes::NextBelow;
// Lets a case name a time between whole sixteenths, such as 80.5 * Q, well away from the rounding
// at a boundary.
constexpr double Q = kSixteenth;

class DoorScene : public ::testing::Test {
 protected:
  // The scene reads its line animation and textures from globals. Five frames match the
  // five-sixteenth period of the animation, and the two texture numbers differ so that a recorded
  // bind shows which picture was drawn.
  void SetUp() override {
    DoorAnim = early_scenes::OnePointPerFrame(5);
    DoorTexture = 11;
    FigureTexture = 12;
    recording_gl::Clear();
  }
  void TearDown() override { DoorAnim = PunktRita{}; }
};

// The size is asserted first so that the loop cannot index past the recorded arguments. A failed
// ASSERT leaves only this helper; the calling test goes on.
void ExpectCall(const GlCall& call, std::vector<double> args, double tolerance = 1e-5) {
  ASSERT_EQ(call.Args.size(), args.size()) << call.Name;
  for (std::size_t i = 0; i < args.size(); ++i) EXPECT_NEAR(call[i], args[i], tolerance) << call.Name << " arg " << i;
}

TEST_F(DoorScene, PeriodsAreTheExactDoublesAndTheFrameStaysBelowFive) {
  EXPECT_EQ(Sixteenths(5), 535.7142857142857);
  EXPECT_EQ(Sixteenths(16), 1714.2857142857142);
  // If this division rounded up to 5.0, the frame index would be 5, one past the last of the five
  // frames 0 to 4.
  EXPECT_LT(NextBelow(Sixteenths(5)) / Q, 5.0);
}

TEST_F(DoorScene, IntroFadesTheDoorInBehindAWhiteVeil) {
  struct Case {
    double Time, Door, Veil;
  };
  // With x = (time - 64) / 16, the door's alpha is x and the veil's is 1 - x to the fourth power.
  // At 72, x is 0.5 and the veil still has 1 - 0.0625; at 76, x is 0.75 and it has 1 - 0.31640625.
  // The veil therefore thins late and quickly.
  const Case cases[] = {
      {Sixteenths(64), 0, 1},  // plain white
      {Sixteenths(72), 0.5, 1 - 0.0625},
      {Sixteenths(76), 0.75, 1 - 0.31640625},
      {NextBelow(Sixteenths(80)), 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Time / Q);
    recording_gl::Clear();
    MusicTime = c.Time;
    SceneDoor(16);

    EXPECT_EQ(recording_gl::Count("glClearColor"), 0u) << "clears with the black the logo scene left";
    const auto colours = recording_gl::CallsNamed("glColor");
    ASSERT_EQ(colours.size(), 2u);
    ExpectCall(colours[0], {1, 1, 1, c.Door}, 1e-6);
    ExpectCall(colours[1], {1, 1, 1, c.Veil}, 1e-6);

    const auto moves = recording_gl::CallsNamed("glTranslate");
    ASSERT_EQ(moves.size(), 2u);
    ExpectCall(moves[0], {0, 0, -5});
    // The step of +1 along z brings the veil nearer to the viewer than the door.
    ExpectCall(moves[1], {0, 0, 1});
    // The veil is untextured and far larger than the view.
    const std::size_t veil = recording_gl::Find("glBegin", recording_gl::Find("glEnd"));
    const std::size_t disable = recording_gl::Find("glDisable");
    EXPECT_LT(disable, veil);
    EXPECT_EQ(recording_gl::Calls()[disable][0], GL_TEXTURE_2D);
    const auto vertices = recording_gl::CallsNamed("glVertex");
    // Four vertices for the door quad, then four for the veil, so index 0 is a corner of the door
    // and index 6 the third corner of the veil.
    ASSERT_EQ(vertices.size(), 8u);
    ExpectCall(vertices[0], {-2, -2, 0});
    ExpectCall(vertices[6], {50, 50, 0});
    EXPECT_EQ(recording_gl::Count("glLineWidth"), 0u) << "no line drawing before 80 sixteenths";
    EXPECT_TRUE(DrawnStrips().empty());
  }
}

// The door's transform: the placement, and the tilt when there is one.
struct Placement {
  std::vector<double> Translate;
  // Empty means that no glRotate was issued, which is kept apart from a rotation by 0 degrees.
  std::optional<double> Tilt;
};

Placement DoorPlacementAt(double t) {
  recording_gl::Clear();
  MusicTime = t;
  DrawDoorSurface();
  Placement p{recording_gl::CallsNamed("glTranslate").at(0).Args, std::nullopt};
  const auto rotations = recording_gl::CallsNamed("glRotate");
  // glRotate takes the angle first and the axis after it, so the axis is compared from the second
  // argument on and the angle is returned as the tilt.
  if (!rotations.empty()) {
    EXPECT_EQ(rotations.size(), 1u);
    EXPECT_EQ(std::vector<double>(rotations[0].Args.begin() + 1, rotations[0].Args.end()),
              (std::vector<double>{1, 0, 0}));
    p.Tilt = rotations[0][0];
  }
  return p;
}

TEST_F(DoorScene, DoorTipsOverThenFliesOffWithoutJumps) {
  struct Case {
    const char* Label;
    double Time;
    std::vector<double> Translate;
    std::optional<double> Tilt;
  };
  // From 84 to 88, with p = (time - 84) / 4, the angle is -89p and the door moves to y = -p/2 and
  // z = -5 - 4p; at 86 that gives -44.5, -0.25 and -7. From 88 to 112, with u = (time - 88) / 24,
  // z is -9 - 96u, so at 91, where u is 1/8, it is -21. Both formulas give the same placement at
  // 88, so the door does not jump.
  const Case cases[] = {
      {"standing", Sixteenths(80), {0, 0, -5}, std::nullopt},
      {"just before the tilt", NextBelow(Sixteenths(84)), {0, 0, -5}, std::nullopt},
      {"tilt begins from 0", Sixteenths(84), {0, 0, -5}, 0.0},
      {"half tipped", Sixteenths(86), {0, -0.25, -7}, -44.5},
      {"end of the tilt", NextBelow(Sixteenths(88)), {0, -0.5, -9}, -89.0},
      {"flight begins where the tilt ended", Sixteenths(88), {0, -0.5, -9}, -89.0},
      {"an eighth of the flight", Sixteenths(91), {1.875, std::sqrt(0.5) - 0.5, -21}, -89.0},
      {"half the flight", Sixteenths(100), {0, -0.5, -57}, -89.0},
      {"gone past the far plane", 12000.0, {0, -0.5, -105}, -89.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    const Placement p = DoorPlacementAt(c.Time);
    ASSERT_EQ(p.Translate.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p.Translate[i], c.Translate[i], 1e-4) << "axis " << i;
    // Asserted before the values are compared, so that neither empty optional is dereferenced.
    ASSERT_EQ(p.Tilt.has_value(), c.Tilt.has_value());
    if (c.Tilt) {
      EXPECT_NEAR(*p.Tilt, *c.Tilt, 1e-4);
    }
  }
}

// Depth of every vertex of the door, in strip order.
std::vector<GlCall> DoorVerticesAt(double t) {
  recording_gl::Clear();
  MusicTime = t;
  DrawDoorSurface();
  return recording_gl::CallsNamed("glVertex");
}

TEST_F(DoorScene, RippleGrowsOverHalfABarAndTravelsHalfAWavePerBeat) {
  struct Case {
    const char* Label;
    double Time;
    double Amplitude;
    double BottomDepth;  // at h = 0: sin(pi t / 4Q) x amplitude
  };
  // The amplitude grows by 0.025 per sixteenth from 80 and stays at 0.2 from 88. At 86 it is 0.15
  // and the sine is taken at 21.5 pi, which is -1, so the bottom lies at -0.15. Four sixteenths,
  // one beat, add pi to the phase: at 90 the sine is +1.
  const Case cases[] = {
      {"flat when it begins", Sixteenths(80), 0, 0},
      {"half grown", Sixteenths(84), 0.1, 0},
      {"trough at the bottom", Sixteenths(86), 0.15, -0.15},
      {"full grown", Sixteenths(88), 0.2, 0},
      {"half a wave on: crest at the bottom", Sixteenths(90), 0.2, 0.2},
      {"constant after 88", Sixteenths(107), 0.2, 0.2 * std::sqrt(0.5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    const auto v = DoorVerticesAt(c.Time);
    ASSERT_EQ(v.size(), 1200u);
    double deepest = 0;
    for (const GlCall& vertex : v) deepest = std::max(deepest, std::abs(vertex[2]));
    EXPECT_LE(deepest, c.Amplitude + 1e-6);
    // The rows need not hit a crest exactly. One wave spans 150 rows, so the nearest row is at
    // most pi / 150 off in phase, where the cosine is still about 0.9998.
    EXPECT_GE(deepest, c.Amplitude * 0.999);
    EXPECT_NEAR(v[0][2], c.BottomDepth, 1e-6);
  }
}

TEST_F(DoorScene, DoorIs300StripsWithTwoWavesOverItsHeight) {
  const auto v = DoorVerticesAt(Sixteenths(86));  // amplitude 0.15, trough at the bottom
  EXPECT_EQ(recording_gl::Count("glBegin"), 300u);
  EXPECT_EQ(recording_gl::Count("glEnd"), 300u);
  const auto tex = recording_gl::CallsNamed("glTexCoord");
  ASSERT_EQ(tex.size(), 1200u);
  // Strip k owns vertices 4k to 4k + 3 in the order bottom left, bottom right, top right, top
  // left. Its top edge at (k + 1) / 300 is the bottom edge of the next strip, so the surface has
  // no gaps. Height h maps to y = 4h - 2.
  for (int k : {0, 75, 150, 299}) {
    SCOPED_TRACE(k);
    const double h = k / 300.0, h2 = (k + 1) / 300.0;
    ExpectCall(tex[4 * k], {0, h}, 1e-7);
    ExpectCall(tex[4 * k + 1], {1, h}, 1e-7);
    ExpectCall(tex[4 * k + 2], {1, h2}, 1e-7);
    ExpectCall(tex[4 * k + 3], {0, h2}, 1e-7);
    EXPECT_NEAR(v[4 * k][0], -2, 1e-7);
    EXPECT_NEAR(v[4 * k + 1][0], 2, 1e-7);
    EXPECT_NEAR(v[4 * k][1], 4 * h - 2, 1e-6);
    EXPECT_NEAR(v[4 * k + 3][1], 4 * h2 - 2, 1e-6);
  }
  EXPECT_NEAR(v.back()[1], 2, 1e-7) << "the strips reach the top edge";
  // Trough at h = 0, crest at h = 1/4, trough again at h = 1/2: two waves over the height.
  EXPECT_NEAR(v[4 * 75][2], 0.15, 1e-6);
  EXPECT_NEAR(v[4 * 150][2], -0.15, 1e-6);
  EXPECT_NEAR(v[4 * 225][2], 0.15, 1e-6);
}

TEST_F(DoorScene, FigureFadesInOverTheLastBarAndEndsFullyOpaque) {
  struct Case {
    double Time;
    std::optional<double> Alpha;  // none: not drawn
  };
  // The alpha is (time - 96) / 16, so 104 gives 0.5. The scene ends at 12000, which is 112
  // sixteenths, where the alpha reaches 1.
  const Case cases[] = {
      {NextBelow(Sixteenths(96)), std::nullopt}, {Sixteenths(96), 0}, {Sixteenths(104), 0.5}, {12000.0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Time / Q);
    recording_gl::Clear();
    MusicTime = c.Time;
    SceneDoor(16);
    std::vector<std::size_t> figureBinds;
    const auto& calls = recording_gl::Calls();
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (calls[i].Name == "glBindTexture" && calls[i][1] == FigureTexture) figureBinds.push_back(i);
    ASSERT_EQ(figureBinds.size(), c.Alpha ? 1u : 0u);
    if (!c.Alpha) continue;
    // Drawn after the door picture, before the line drawing, with its own colour.
    const std::size_t bind = figureBinds[0];
    // The first bind in the recording belongs to the door picture, and the first glDisable
    // introduces the untextured line drawing.
    EXPECT_GT(bind, recording_gl::Find("glBindTexture"));
    EXPECT_LT(bind, recording_gl::Find("glDisable"));
    // Colour is OpenGL state, so the last glColor before the bind is the one the figure is drawn
    // with; the search walks backwards to it.
    std::size_t colour = bind;
    while (calls[colour].Name != "glColor") --colour;
    ExpectCall(calls[colour], {1, 1, 1, *c.Alpha}, 1e-6);
    const std::size_t quad = recording_gl::Find("glVertex", bind);
    ExpectCall(calls[quad], {-2, -2, 0});
    ExpectCall(calls[recording_gl::Find("glTranslate", colour)], {0, 0, -5});
  }
}

TEST_F(DoorScene, LineDrawingStepsOneFramePerSixteenthAndFadesInUnclamped) {
  struct Case {
    double Time;
    int Frame;
    double Alpha;
  };
  // The frame is the whole number of sixteenths modulo 5: 88 gives 3 and 96 gives 1. The alpha is
  // (time - 80) / 16 with no upper limit, so 111.5 gives 31.5 / 16, nearly 2.
  const Case cases[] = {
      {80.5 * Q, 0, 0.5 / 16},  {81.5 * Q, 1, 1.5 / 16},  {82.5 * Q, 2, 2.5 / 16},   {88.5 * Q, 3, 8.5 / 16},
      {94.5 * Q, 4, 14.5 / 16}, {96.5 * Q, 1, 16.5 / 16}, {111.5 * Q, 1, 31.5 / 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Time / Q);
    recording_gl::Clear();
    MusicTime = c.Time;
    SceneDoor(16);
    const auto strips = DrawnStrips();
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].Frame, c.Frame);
    EXPECT_NEAR(strips[0].Alpha, c.Alpha, 1e-12);
    // Taking away the 300 door strips and the one line strip leaves the ray, plus the figure's
    // quad from 96 on.
    EXPECT_EQ(recording_gl::Count("glBegin") - 300 - 1, c.Time >= Sixteenths(96) ? 2u : 1u)
        << "the point has its ray (and the figure its quad)";
  }
}

TEST_F(DoorScene, SecondPhaseStartsOnBlackAndLeavesLineWidthOne) {
  MusicTime = Sixteenths(80);
  SceneDoor(16);
  const auto& calls = recording_gl::Calls();
  ExpectCall(calls.front(), {0, 0, 0, 1});
  EXPECT_EQ(calls.front().Name, "glClearColor");
  EXPECT_EQ(calls[1].Name, "glClear");
  const auto widths = recording_gl::CallsNamed("glLineWidth");
  ASSERT_EQ(widths.size(), 2u);
  EXPECT_NEAR(widths[0][0], 1.3, 1e-6);
  // Line width is OpenGL state that outlives the scene, so 1.3 must be set back to 1 for whatever
  // is drawn next.
  EXPECT_EQ(widths[1][0], 1);
  EXPECT_EQ(calls.back().Name, "glFlush");
  const auto strips = DrawnStrips();
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_EQ(strips[0].Alpha, 0) << "the line drawing is invisible when the ripple starts";
  // Lines drawn untextured at the door's own depth.
  const std::size_t lines = recording_gl::Find("glDisable");
  EXPECT_EQ(calls[lines][0], GL_TEXTURE_2D);
  ExpectCall(calls[recording_gl::Find("glTranslate", lines)], {0, 0, -5});
}

TEST_F(DoorScene, TimeStepReachesTheLineDrawingsJitter) {
  MusicTime = 90.5 * Q;
  // A step of 2 takes the countdown from 5 to 3. It does not run out, so the scene's step must
  // have reached the jitter unchanged.
  DoorAnim.Jitter.Countdown = 5;
  SceneDoor(2);
  EXPECT_EQ(DoorAnim.Jitter.Countdown, 3);
  ASSERT_NE(DoorAnim.Jitter.OffsetsOf(0), nullptr);
  // Copied by value, because the second draw could overwrite the stored offsets and a reference
  // would then compare them with themselves.
  const PointJitter before = DoorAnim.Jitter.OffsetsOf(0)->front();
  MusicTime = 90.6 * Q;  // frame 0 again, with a step of 0
  SceneDoor(0);
  EXPECT_EQ(DoorAnim.Jitter.OffsetsOf(0)->front().Dx, before.Dx);
  EXPECT_EQ(DoorAnim.Jitter.OffsetsOf(0)->front().Dy, before.Dy);
}

}  // namespace
