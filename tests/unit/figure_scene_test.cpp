/*
 * Draws the figure scene at chosen music times, from 112 sixteenths (12000) to 160, and checks the
 * recorded OpenGL calls. The scene has two parts: a textured fan of triangles whose centre and rim
 * move in depth, and a line animation drawn four times, once for the current frame and three times
 * as a fading trail. The fan is also drawn alone through DrawFigureFan, so that the vertex indices
 * refer to it only. The animation, its texture and the music time are globals that have to be set
 * before a draw.
 */
#include "scenes/figure_scene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "assets/show_assets.h"
#include "render/music_time.h"
#include "tests/support/recording_gl.h"
#include "tests/unit/early_scenes_fixture.h"

namespace {

using early_scenes::DrawnFrames;
using early_scenes::DrawnStrips;
using early_scenes::NextBelow;
constexpr double Q = kSixteenth;

class FigureScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // Eleven frames are loaded although the scene cycles through the first five, so a period that
    // is too long would show up as a frame number above 4.
    FigureAnim = early_scenes::OnePointPerFrame(11);
    FigureTexture = 12;
    recording_gl::Clear();
  }
  void TearDown() override { FigureAnim = PunktRita{}; }
};

TEST_F(FigureScene, CentreSinksThenShootsBackAndTheRimFollowsFrom144) {
  struct Case {
    const char* Label;
    double Time;
    double Rim, Centre;
  };
  // The centre sinks by half a unit per sixteenth to -8 at 128. From there it is 240w² - 8 with w
  // = (time - 128) / 32: at 136, w is 1/4 and the depth 7. The fan stands at -5, so 7 puts the
  // centre 2 units behind the camera. The rim follows 120r² with r = (time - 144) / 16, which
  // gives 30 at 152.
  const Case cases[] = {
      {"flat at the change of scene", 12000.0, 0, 0},
      {"half sunk", Sixteenths(120), 0, -4},
      {"just before 128", NextBelow(Sixteenths(128)), 0, -8},
      {"continuous at 128", Sixteenths(128), 0, -8},
      {"coming back", Sixteenths(132), 0, 15 * 0.25 - 8},
      {"past the camera", Sixteenths(136), 0, 7},
      {"just before 144", NextBelow(Sixteenths(144)), 0, 52},
      {"rim starts from 0 at 144", Sixteenths(144), 0, 52},
      {"rim follows", Sixteenths(152), 30, 127},
      {"end of the scene", NextBelow(Sixteenths(160)), 120, 232},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    recording_gl::Clear();
    MusicTime = c.Time;
    DrawFigureFan();
    const auto v = recording_gl::CallsNamed("glVertex");
    ASSERT_EQ(v.size(), 360u);
    for (std::size_t i = 0; i < v.size(); ++i) {
      // Each triangle is sent as rim, centre, rim, so the centre is the middle one of every three
      // vertices.
      const bool centre = i % 3 == 1;
      ASSERT_NEAR(v[i][2], centre ? c.Centre : c.Rim, 1e-4 * (1 + std::abs(c.Centre))) << "vertex " << i;
    }
  }
}

TEST_F(FigureScene, FanIs120TrianglesWithThePictureLyingFlat) {
  MusicTime = Sixteenths(140);
  DrawFigureFan();
  EXPECT_EQ(recording_gl::Count("glBegin"), 1u);
  EXPECT_EQ(recording_gl::CallsNamed("glBegin")[0][0], GL_TRIANGLES);
  EXPECT_EQ(recording_gl::CallsNamed("glTranslate")[0].Args, (std::vector<double>{0, 0, -5}));
  EXPECT_EQ(recording_gl::CallsNamed("glBindTexture")[0][1], 12);
  const auto v = recording_gl::CallsNamed("glVertex");
  const auto tex = recording_gl::CallsNamed("glTexCoord");
  ASSERT_EQ(v.size(), 360u);
  ASSERT_EQ(tex.size(), 360u);
  for (std::size_t i = 0; i < v.size(); ++i) {
    SCOPED_TRACE(i);
    // Texture coordinates follow x and y alone, from -2..2 to 0..1. At 140 the centre is pulled
    // out in depth, yet the picture must not shift sideways.
    EXPECT_NEAR(tex[i][0], (v[i][0] + 2) / 4, 1e-6);
    EXPECT_NEAR(tex[i][1], (v[i][1] + 2) / 4, 1e-6);
  }
  // Rim points walk the border clockwise from the top-left corner: top, right, bottom, left.
  const double step = 4.0 / 30;
  struct Rim {
    std::size_t Vertex;
    double X, Y;
  };
  // Four consecutive triangles take one step on each of the four sides, 12 vertices in all, and 30
  // such rounds make the 120 triangles. The last round starts at vertex 29 * 12 = 348, where the
  // top side runs from 2 - step to the corner at 2.
  const Rim rims[] = {{0, -2, 2},         {2, -2 + step, 2}, {3, 2, 2},           {5, 2, 2 - step},
                      {6, 2, -2},         {8, 2 - step, -2}, {9, -2, -2},         {11, -2, -2 + step},
                      {348, 2 - step, 2}, {350, 2, 2},       {357, -2, 2 - step}, {359, -2, 2}};
  for (const Rim& r : rims) {
    SCOPED_TRACE(r.Vertex);
    EXPECT_NEAR(v[r.Vertex][0], r.X, 1e-6);
    EXPECT_NEAR(v[r.Vertex][1], r.Y, 1e-6);
  }
  EXPECT_EQ(v[1][0], 0);
  EXPECT_EQ(v[1][1], 0);
}

TEST_F(FigureScene, TrailShowsTheThreePreviousFramesWrappingPastZero) {
  struct Case {
    double Time;
    std::vector<int> Frames;  // main layer, then the trail
  };
  // 112 sixteenths is 2 past a multiple of 5.
  const Case cases[] = {
      {113.5 * Q, {3, 2, 1, 0}},
      {114.5 * Q, {4, 3, 2, 1}},
      {115.5 * Q, {0, 4, 3, 2}},
      {116.5 * Q, {1, 0, 4, 3}},
      {116.01 * Q, {1, 0, 4, 3}},
      {116.99 * Q, {1, 0, 4, 3}},
      {117.5 * Q, {2, 1, 0, 4}},
      {159.5 * Q, {4, 3, 2, 1}},
      // f lands a hair under 1 here: f - 1 wraps to 5.0, held at the last frame, 4; f - 2 rounds
      // to -1 and wraps to 4 as well.
      {Sixteenths(116), {0, 4, 4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Time / Q);
    recording_gl::Clear();
    MusicTime = c.Time;
    SceneFigure(16);
    // The strips are compared in drawing order. At 115.5 the main frame is 0, and the trail wraps
    // to 4, 3 and 2.
    EXPECT_EQ(DrawnFrames(), c.Frames);
  }
}

TEST_F(FigureScene, TrailIsFainterAndThinnerAndOnlyTheMainLayerTakesTheTimeStep) {
  MusicTime = 130.5 * Q;
  FigureAnim.Jitter.Countdown = 100;
  SceneFigure(16);
  // A single step of 16 takes 100 to 84; if all four layers passed it on, 36 would be left.
  EXPECT_EQ(FigureAnim.Jitter.Countdown, 84);

  std::vector<double> alphas;
  for (const auto& strip : DrawnStrips()) alphas.push_back(strip.Alpha);
  EXPECT_EQ(alphas, (std::vector<double>{1, 0.4, 0.3, 0.2}));
  const auto widths = recording_gl::CallsNamed("glLineWidth");
  ASSERT_EQ(widths.size(), 3u);
  EXPECT_NEAR(widths[0][0], 1.3, 1e-6);
  EXPECT_NEAR(widths[1][0], 0.9, 1e-6);
  EXPECT_EQ(widths[2][0], 1);
  // The first trail strip comes after the 0.9 width, the main one before it.
  const auto& calls = recording_gl::Calls();
  // 0.9 is the only width below 1, so this finds the call that separates the main layer from the
  // trail.
  std::size_t thin = 0;
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (calls[i].Name == "glLineWidth" && calls[i][0] < 1) thin = i;
  std::size_t strips = 0;
  for (std::size_t i = 0; i < thin; ++i) strips += calls[i].Name == "glBegin" && calls[i][0] == GL_LINE_STRIP;
  EXPECT_EQ(strips, 1u);
  EXPECT_EQ(recording_gl::Count("glBegin"), 1u + 4 * 2) << "the fan, then every layer with its ray";
  EXPECT_EQ(calls.front().Name, "glClear");
  EXPECT_EQ(recording_gl::Count("glClearColor"), 0u);
  EXPECT_EQ(calls.back().Name, "glFlush");
}

}  // namespace
