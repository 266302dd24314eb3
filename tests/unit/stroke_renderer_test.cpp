#include "render/stroke_renderer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/vector_math.h"
#include "tests/support/recording_gl.h"
#include "tests/support/stroke_fixture.h"

namespace {

const StrokeColour kWhite{1, 1, 1, 1};

void Draw(PunktRita& anim, std::int32_t frame, double timeStep, std::int32_t pointLimit = 10000000, double jitter = 0,
          bool rays = false, StrokeColour colour = kWhite) {
  DrawStrokeAnimation(anim, frame, pointLimit, 4.0, colour, jitter, 5.0, timeStep, rays);
}

// The vertex counts of the line strips drawn, in order.
std::vector<int> StripSizes() {
  std::vector<int> sizes;
  bool inStrip = false;
  for (const GlCall& c : recording_gl::Calls()) {
    if (c.Name == "glBegin") {
      inStrip = c[0] == GL_LINE_STRIP;
      if (inStrip) sizes.push_back(0);
    } else if (c.Name == "glVertex" && inStrip) {
      ++sizes.back();
    } else if (c.Name == "glEnd") {
      inStrip = false;
    }
  }
  return sizes;
}

class StrokeRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    recording_gl::Clear();
    UseFixedJitterSeed(1);
  }
  // Strokes of 3, 2 and 4 points in frame 0; one point in frame 1.
  PunktRita anim_ =
      StrokeAnimation(8, 8, {0, 0, 1, 1, 2, 2, -2, 3, 3, 4, 4, -2, 5, 5, 6, 6, 7, 7, 1, 2, -1, 4, 4, -1, -1});
};

TEST_F(StrokeRendererTest, CountdownMarksEveryFrameOnlyWhenItHasRunOut) {
  anim_.Jitter.Countdown = 5;
  anim_.Jitter.Stale = {false, false};
  Draw(anim_, 0, 16);
  EXPECT_EQ(anim_.Jitter.Countdown, -11);
  EXPECT_EQ(anim_.Jitter.Stale, (std::vector<bool>{false, false}));

  Draw(anim_, 0, 16);
  EXPECT_EQ(anim_.Jitter.Countdown, 5);
  EXPECT_EQ(anim_.Jitter.Stale, (std::vector<bool>{false, true}));  // the drawn frame got new offsets

  Draw(anim_, 0, -3);  // a negative step raises a running countdown
  EXPECT_EQ(anim_.Jitter.Countdown, 8);

  anim_.Jitter.Countdown = 0;
  for (double step : {0.0, -1.0}) {
    Draw(anim_, 0, step);
    EXPECT_EQ(anim_.Jitter.Countdown, 0);
    EXPECT_EQ(anim_.Jitter.Stale, (std::vector<bool>{false, true}));
  }
}

TEST_F(StrokeRendererTest, OffsetsAreRedrawnOnlyForAStaleFrameAndStayInTheirRange) {
  Draw(anim_, 0, 0, 10000000, 2.0);
  ASSERT_NE(anim_.Jitter.OffsetsOf(0), nullptr);
  const std::vector<PointJitter> first = *anim_.Jitter.OffsetsOf(0);
  EXPECT_EQ(first.size(), 10u);  // room for a point in every two of the frame's 20 words
  for (const PointJitter& o : first) {
    EXPECT_GE(o.Dx, -1.0);
    EXPECT_LT(o.Dx, 3.0);
    EXPECT_GE(o.Dy, -1.0);
    EXPECT_LT(o.Dy, 3.0);
  }
  Draw(anim_, 0, 0, 10000000, 2.0);  // steps of 0 never renew
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(anim_.Jitter.OffsetsOf(0)->at(i).Dx, first[i].Dx);
  EXPECT_TRUE(anim_.Jitter.Stale[1]);
}

// Only the frames drawn since the last renewal keep offsets; a frame drawn again in between is
// drawn with the same ones, and a renewal reuses the storage.
TEST_F(StrokeRendererTest, OffsetsAreKeptForTheFramesDrawnSinceTheLastRenewal) {
  Draw(anim_, 0, 16, 10000000, 2.0);  // renews, countdown 5
  const auto firstDrawing = recording_gl::CallsNamed("glVertex");
  Draw(anim_, 1, 0, 10000000, 2.0);
  EXPECT_EQ(anim_.Jitter.DrawnCount, 2u);
  recording_gl::Clear();
  Draw(anim_, 0, 0, 10000000, 2.0);
  const auto again = recording_gl::CallsNamed("glVertex");
  ASSERT_EQ(again.size(), firstDrawing.size());
  for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].Args, firstDrawing[i].Args) << i;

  const PointJitter* storage = anim_.Jitter.Drawn[0].Points.data();
  Draw(anim_, 0, 16, 10000000, 2.0);  // countdown 5 -> -11
  Draw(anim_, 0, 16, 10000000, 2.0);  // every frame stale: only frame 0 drawn anew
  EXPECT_EQ(anim_.Jitter.DrawnCount, 1u);
  EXPECT_EQ(anim_.Jitter.OffsetsOf(1), nullptr);
  EXPECT_EQ(anim_.Jitter.Drawn[0].Points.data(), storage);
}

TEST_F(StrokeRendererTest, PointLimitIsTestedBetweenStrokesOnly) {
  struct Case {
    std::int32_t limit;
    std::vector<int> strips;
  };
  const Case cases[] = {
      {std::numeric_limits<std::int32_t>::min(), {3}},
      {-5, {3}},
      {0, {3}},
      {3, {3}},
      {4, {3, 2}},
      {5, {3, 2}},
      {6, {3, 2, 4}},
      {10000000, {3, 2, 4}},
  };
  for (const Case& c : cases) {
    recording_gl::Clear();
    Draw(anim_, 0, 0, c.limit);
    EXPECT_EQ(StripSizes(), c.strips) << "limit " << c.limit;
  }
}

TEST_F(StrokeRendererTest, EmptyFramesAndBreaksGiveEmptyStrips) {
  PunktRita anim = StrokeAnimation(8, 8, {-1, -2, 1, 1, -2, -2, 2, 2, -1, -1});
  Draw(anim, 0, 0, 10000000, 0, true);
  EXPECT_EQ(StripSizes(), (std::vector<int>{0}));
  EXPECT_EQ(recording_gl::Count("glVertex"), 0u);

  recording_gl::Clear();
  Draw(anim, 1, 0);
  EXPECT_EQ(StripSizes(), (std::vector<int>{0, 1, 0, 1}));  // a lone point is a strip of one vertex
}

TEST_F(StrokeRendererTest, WithoutJitterTheLinesLieOnTheGrid) {
  Draw(anim_, 1, 0);  // the point (4, 4) of an 8 x 8 grid is the centre of the square
  const auto vertices = recording_gl::CallsNamed("glVertex");
  ASSERT_EQ(vertices.size(), 1u);
  EXPECT_EQ(vertices[0].Args, (std::vector<double>{0, 0, 0}));

  recording_gl::Clear();
  Draw(anim_, 0, 0);
  const auto lines = recording_gl::CallsNamed("glVertex");
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0].Args, (std::vector<double>{-2, 2, 0}));  // top-left corner, y up
  EXPECT_EQ(lines[8].Args, (std::vector<double>{4 * (1 - 4.0) / 8, 4 * ((8 - 2) - 4.0) / 8, 0}));
}

TEST_F(StrokeRendererTest, RaysAreFiftyFadingDotsAwayFromTheLightPoint) {
  StrokeWobble = MakeVec3(0.5, -0.5, 1.5);
  Draw(anim_, 1, 0, 10000000, 0, true, {0.2, 0.4, 0.6, 0.8});
  const auto& calls = recording_gl::Calls();
  ASSERT_EQ(calls[0].Name, "glBegin");
  EXPECT_EQ(calls[0][0], GL_POINTS);
  std::vector<GlCall> dots, colours;
  for (std::size_t i = 1; calls[i].Name != "glEnd"; ++i)
    (calls[i].Name == "glVertex" ? dots : colours).push_back(calls[i]);
  ASSERT_EQ(dots.size(), 50u);
  ASSERT_EQ(colours.size(), 50u);
  // The point is the origin: D = (-0.5, 0.5, -1.5).
  for (int k = 1; k <= 50; ++k) {
    const double t = 0.02 * k;
    EXPECT_DOUBLE_EQ(dots[k - 1][0], -0.5 * t);
    EXPECT_DOUBLE_EQ(dots[k - 1][1], 0.5 * t);
    EXPECT_DOUBLE_EQ(dots[k - 1][2], -1.5 * t);
    EXPECT_DOUBLE_EQ(colours[k - 1][3], 0.8 - t * 0.8);
  }
  EXPECT_EQ(colours.back()[3], 0);
  // The lines follow in the line colour, which stays current.
  EXPECT_EQ(recording_gl::CallsNamed("glColor").back().Args, (std::vector<double>{0.2, 0.4, 0.6, 0.8}));
}

TEST_F(StrokeRendererTest, WithoutRaysTheLightPointIsNotRead) {
  StrokeWobble = MakeVec3(NAN, NAN, NAN);
  Draw(anim_, 0, 16, 10000000, 1.75);
  for (const GlCall& c : recording_gl::Calls())
    for (double a : c.Args) EXPECT_FALSE(std::isnan(a)) << c.Name;
  StrokeWobble = MakeVec3(0, 0, 1);
}

}  // namespace
