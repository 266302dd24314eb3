/*
 * Checks the pole scene's drawing through the GL calls it records. ScenePoleDraw paints the still
 * pictures and copies them into a texture, then draws the spiral in perspective and the ten balls
 * in a flat overlay. DrawPoleSpiral and DrawPoleBall are also called alone to check their
 * geometry, fades and rotations. All of them read globals such as MusicTime, SpiralPhase, BallSpin
 * and Balls, so the fixture resets the timing and the kept backdrop before each test.
 */
#include "scenes/pole_drawing.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "assets/show_assets.h"
#include "render/music_time.h"
#include "render/static_backdrop.h"
#include "tests/support/recording_gl.h"

namespace {

class PoleDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    recording_gl::Clear();
    ForgetBackdrop();  // every frame drawn as the scene's first
    // A whole number of bars puts the rotation that follows the beat at its starting angle of 0.
    MusicTime = 30 * kBar;
    SpiralPhase = 0;
    BallSpin = 0;
  }
  // The time is shared with the other scenes' tests, so it is not left at bar 30.
  void TearDown() override { MusicTime = 0; }
};

// The calls of one routine apart from its vertices and colours.
std::vector<std::string> StateCalls() {
  std::vector<std::string> out;
  for (const GlCall& c : recording_gl::Calls())
    if (c.Name != "glVertex" && c.Name != "glColor" && c.Name != "glTexCoord") out.push_back(c.Name);
  return out;
}

TEST_F(PoleDrawing, SceneDrawsPicturesThenSpiralThenBallsOnDarkBlue) {
  PoleTexture = 11;
  LogoTexture = 12;
  for (int i = 0; i < 10; ++i) Balls[i].Position = MakeVec3(50, 570 - 60 * i, 0);
  // Set before the recording is cleared, so this call does not appear in the expected list.
  glViewport(0, 0, 800, 600);
  recording_gl::Clear();
  ScenePoleDraw();

  const std::vector<GlCall> clear = recording_gl::CallsNamed("glClearColor");
  ASSERT_EQ(clear.size(), 1u);
  // The f suffixes matter: the scene's floats are recorded as doubles, and 0.22f widened is not
  // equal to 0.22.
  EXPECT_EQ(clear[0].Args, (std::vector<double>{0, 0.22f, 0.38f, 1}));
  EXPECT_EQ(recording_gl::CallsNamed("glClear")[0][0], GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const std::vector<GlCall> binds = recording_gl::CallsNamed("glBindTexture");
  ASSERT_EQ(binds.size(), 3u);
  EXPECT_EQ(binds[0][1], 11);
  EXPECT_EQ(binds[1][1], 12);
  EXPECT_EQ(binds[2][1], recording_gl::CallsNamed("glGenTextures")[0][1]) << "the still pictures are kept";
  // Pole picture on the right 629 x 600; logo strip 50 wide from y 50.
  const std::vector<GlCall> vertices = recording_gl::CallsNamed("glVertex");
  // 800 - 629 = 171 is the picture's left edge. The logo strip runs from 146 to 196 and so
  // overlaps it by 25.
  EXPECT_EQ(vertices[0].Args, (std::vector<double>{171, 0, 0}));
  EXPECT_EQ(vertices[2].Args, (std::vector<double>{800, 600, 0}));
  EXPECT_EQ(vertices[4].Args, (std::vector<double>{146, 50, 0}));
  EXPECT_EQ(vertices[6].Args, (std::vector<double>{196, 600, 0}));

  // The copy into the texture has to come between the pictures and the spiral; made later, it
  // would keep moving parts in the still backdrop.
  std::vector<std::string> expected = {
      "glClearColor", "glClear",
      // pictures in the overlay
      "glMatrixMode", "glPushMatrix", "glLoadIdentity", "glOrtho", "glMatrixMode", "glLoadIdentity", "glEnable",
      "glTranslate", "glBindTexture", "glBegin", "glEnd", "glBindTexture", "glBegin", "glEnd", "glDisable",
      "glMatrixMode", "glPopMatrix", "glMatrixMode",
      // kept for the next frames
      "glPushAttrib", "glGenTextures", "glBindTexture", "glTexImage2D", "glTexParameter", "glTexParameter",
      "glCopyTexSubImage2D", "glPopAttrib",
      // spiral in perspective
      "glLoadIdentity", "glPointSize", "glTranslate", "glRotate", "glRotate", "glBegin", "glEnd", "glFlush",
      // balls in the overlay
      "glMatrixMode", "glPushMatrix", "glLoadIdentity", "glOrtho", "glMatrixMode"};
  // Each half starts from glLoadIdentity, so neither its move nor its turn carries over into the
  // next. Ten balls with two halves of five calls give 100 entries.
  for (int i = 0; i < 10; ++i)
    for (int half = 0; half < 2; ++half)
      expected.insert(expected.end(), {"glLoadIdentity", "glTranslate", "glRotate", "glBegin", "glEnd"});
  expected.insert(expected.end(), {"glMatrixMode", "glPopMatrix", "glMatrixMode", "glFlush"});
  EXPECT_EQ(StateCalls(), expected);

  EXPECT_EQ(recording_gl::CallsNamed("glPointSize")[0][0], 2);
  EXPECT_EQ(recording_gl::CallsNamed("glTranslate")[0].Args, (std::vector<double>{0, 0, -30}));
}

TEST_F(PoleDrawing, SpiralWithoutPhaseLiesOnItsAxis) {
  DrawPoleSpiral();
  const std::vector<GlCall> vertices = recording_gl::CallsNamed("glVertex");
  // All 180 points are still sent when the phase is 0; they merely have radius zero.
  ASSERT_EQ(vertices.size(), 180u);
  for (const GlCall& v : vertices) {
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 0);
  }
  const GlCall turn = recording_gl::CallsNamed("glRotate")[0];
  EXPECT_EQ(turn.Args, (std::vector<double>{0, 1, 0.71428573f, 0}));
}

TEST_F(PoleDrawing, SpiralWithPhase180HasParametersOneTo180AndTurns900Degrees) {
  SpiralPhase = 180;
  MusicTime = 0;  // no lift: z runs from -2 in steps of 1/45
  DrawPoleSpiral();

  const std::vector<GlCall> vertices = recording_gl::CallsNamed("glVertex");
  const std::vector<GlCall> colours = recording_gl::CallsNamed("glColor");
  ASSERT_EQ(vertices.size(), 180u);
  ASSERT_EQ(colours.size(), 180u);
  // Both ends, a neighbour and a middle point. For i = 89 the radius is 90 and z is 89 / 45 - 2,
  // just below zero.
  for (int i : {0, 1, 89, 179}) {
    const double s = i + 1;
    EXPECT_NEAR(vertices[i][0], s * std::cos(s + 51), 1e-9) << i;
    EXPECT_NEAR(vertices[i][1], s * std::sin(s + 51), 1e-9) << i;
    EXPECT_NEAR(vertices[i][2], i / 45.0 - 2, 1e-12) << i;
    // The points drawn must also be the ones left in SpiralPoints, compared exactly.
    EXPECT_EQ(vertices[i][0], SpiralPoints[i].x);
  }
  EXPECT_EQ(colours[0].Args, (std::vector<double>{1, 1, 1, 1}));
  EXPECT_NEAR(colours[179][3], 0.447, 0.001);
  EXPECT_EQ(recording_gl::CallsNamed("glBegin")[0][0], GL_TRIANGLES);

  const GlCall turn = recording_gl::CallsNamed("glRotate")[0];
  // Phase 180 gives 900 degrees where phase 0 gave none, which is five degrees per unit.
  EXPECT_NEAR(turn[0], 900, 1e-4);
  EXPECT_EQ(turn[2], 0.71428573f);
}

TEST_F(PoleDrawing, SpiralRisesAndFallsOncePerPiBeats) {
  MusicTime = std::numbers::pi / 2 * kBeat;  // sin^2 = 1: lifted by 1.5
  DrawPoleSpiral();
  // The first point rests at z = -2, so the lift of 1.5 brings it to -0.5.
  EXPECT_NEAR(recording_gl::CallsNamed("glVertex")[0][2], -0.5, 1e-12);
}

TEST_F(PoleDrawing, BeatRotationStepsThroughTheBar) {
  struct Case {
    double h;  // half-beats into the bar
    double angle;
  };
  // A bar is eight half-beats long. The angle changes just before 2 and 5 and at 2, 3, 6 and 8;
  // the samples sit 0.01 to either side of each change, so rounding in the large time value cannot
  // move one across.
  const Case cases[] = {
      {0.01, 0},  {0.5, 0},    {1.5, 0},    {1.89, 0},  {1.91, 40},  {1.99, 40},  {2.01, 80}, {2.99, 80},  {3.01, 120},
      {4.5, 120}, {4.89, 120}, {4.91, 160}, {5.5, 160}, {5.99, 160}, {6.01, 240}, {7.5, 240}, {7.99, 240}, {8.01, 0},
  };
  for (const Case& c : cases) {
    // Called by hand to empty the recording between cases. It also resets MusicTime, so the case's
    // own time has to be set after it.
    SetUp();
    MusicTime = 30 * kBar + c.h * Sixteenths(2);
    DrawPoleSpiral();
    const std::vector<GlCall> rotations = recording_gl::CallsNamed("glRotate");
    ASSERT_EQ(rotations.size(), 2u);
    // The first rotation is the turn from the spiral's phase; only the second follows the beat.
    EXPECT_EQ(rotations[1].Args, (std::vector<double>{c.angle, 0.7f, 0.5f, 1})) << "h = " << c.h;
  }
}

TEST_F(PoleDrawing, BallPentagonsFadeWithHeight) {
  struct Case {
    double y;
    double leftAlpha, rightAlpha;
  };
  // The left opacity is y / 600 and the right one is 1 minus that. Neither is clamped: a ball at
  // 750 gives 1.25 and -0.25.
  const Case cases[] = {{0, 0, 1}, {300, 0.5, 0.5}, {600, 1, 0}, {750, 1.25, -0.25}};
  for (const Case& c : cases) {
    recording_gl::Clear();
    DrawPoleBall(PoleBall{{120, c.y, 0}, {}, {}}, 28, 0);
    const std::vector<GlCall> colours = recording_gl::CallsNamed("glColor");
    const std::vector<GlCall> moves = recording_gl::CallsNamed("glTranslate");
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0].Args, (std::vector<double>{0.9, 0.9, 0.9, c.leftAlpha})) << c.y;
    EXPECT_EQ(colours[1].Args, (std::vector<double>{0.9, 0.9, 0.9, c.rightAlpha})) << c.y;
    EXPECT_EQ(moves[0].Args, (std::vector<double>{120, c.y, -2}));
    // The right half is the same shape moved 10 units along x.
    EXPECT_EQ(moves[1].Args, (std::vector<double>{130, c.y, -2}));
  }
}

TEST_F(PoleDrawing, BallIsTwoRegularPentagonsTurnedByTheSpinAndItsOffset) {
  BallSpin = 33;
  DrawPoleBall(PoleBall{{200, 300, 0}, {}, {}}, 28, 90);

  const std::vector<GlCall> begins = recording_gl::CallsNamed("glBegin");
  ASSERT_EQ(begins.size(), 2u);
  EXPECT_EQ(begins[0][0], GL_POLYGON);
  const std::vector<GlCall> vertices = recording_gl::CallsNamed("glVertex");
  ASSERT_EQ(vertices.size(), 10u);
  // Corners lie at 72, 144, 216, 288 and 360 degrees on a radius of 28, so the last is on the x
  // axis. The second pentagon must repeat the same local corners, since only its move differs.
  for (int k = 1; k <= 5; ++k) {
    const double a = k * 72 * std::numbers::pi / 180;
    EXPECT_NEAR(vertices[k - 1][0], 28 * std::cos(a), 1e-12) << k;
    EXPECT_NEAR(vertices[k - 1][1], 28 * std::sin(a), 1e-12) << k;
    EXPECT_EQ(vertices[k + 4].Args, vertices[k - 1].Args);
  }
  // The spin of 33 and the ball's own offset of 90 add up to 123, the same for both halves.
  for (const GlCall& turn : recording_gl::CallsNamed("glRotate"))
    EXPECT_EQ(turn.Args, (std::vector<double>{123, 0, 0, 1}));
}

TEST_F(PoleDrawing, NeighbouringBallsAreTurnedTenDegreesApart) {
  BallSpin = 5;
  ScenePoleDraw();
  const std::vector<GlCall> rotations = recording_gl::CallsNamed("glRotate");
  // Ball i has its rotations at 2 + 2 * i and 3 + 2 * i and is turned by BallSpin + 10 * i, so
  // ball 9 is found at index 20 with 5 + 90 = 95.
  ASSERT_EQ(rotations.size(), 2u + 20u);  // the spiral's two, then two per ball
  EXPECT_EQ(rotations[2][0], 5);
  EXPECT_EQ(rotations[3][0], 5);
  EXPECT_EQ(rotations[4][0], 15);
  EXPECT_EQ(rotations[20][0], 95);
}

}  // namespace
