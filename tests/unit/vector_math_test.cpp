#include "render/vector_math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render/music_time.h"

namespace {

TEST(WrapPeriod, WrapsByRepeatedSubtractionOrAddition) {
  struct Case {
    double value, period, expected;
  };
  const Case cases[] = {
      {5, 5, 0}, {12, 5, 2}, {4.5, 5, 4.5}, {0, 5, 0}, {-1, 5, 4}, {-5, 5, 5}, {-12, 5, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapPeriod(c.value, c.period), c.expected) << c.value;
}

TEST(MinMaxReal, ReturnTheFirstArgumentOnATie) {
  EXPECT_EQ(MinReal(1, 2), 1);
  EXPECT_EQ(MinReal(2, 1), 1);
  EXPECT_EQ(MaxReal(1, 2), 2);
  EXPECT_EQ(MaxReal(2, 1), 2);
  EXPECT_FALSE(std::signbit(MinReal(+0.0, -0.0)));
  EXPECT_TRUE(std::signbit(MinReal(-0.0, +0.0)));
  EXPECT_FALSE(std::signbit(MaxReal(+0.0, -0.0)));
  EXPECT_TRUE(std::signbit(MaxReal(-0.0, +0.0)));
}

TEST(Vec3, ArithmeticTakesTheFirstMinusTheSecond) {
  const Vec3 d = Vec3Sub(MakeVec3(1, 2, 3), MakeVec3(1, 1, 1));
  EXPECT_EQ(d.x, 0);
  EXPECT_EQ(d.y, 1);
  EXPECT_EQ(d.z, 2);
  Vec3 v = MakeVec3(1, 2, 3);
  v = Vec3Add(v, Vec3Scale(v, 2));
  EXPECT_EQ(v.x, 3);
  EXPECT_EQ(v.y, 6);
  EXPECT_EQ(v.z, 9);
}

Vec3 WobbleAt(double musicTime) {
  MusicTime = musicTime;
  UpdateStrokeWobble();
  return StrokeWobble;
}

TEST(StrokeWobble, FollowsTheFigureEightOfTheBar) {
  const Vec3 start = WobbleAt(0);
  EXPECT_DOUBLE_EQ(start.x, 0.3);
  EXPECT_DOUBLE_EQ(start.y, 0.3);
  EXPECT_DOUBLE_EQ(start.z, 1.0);

  const Vec3 lower = WobbleAt(7500.0 / 7);  // k = 10, bottom of the lower loop
  EXPECT_NEAR(lower.x, 0, 1e-12);
  EXPECT_NEAR(lower.y, -0.6, 1e-12);
  EXPECT_NEAR(lower.z, 1.7, 1e-12);
}

TEST(StrokeWobble, SwitchesLoopsAtTheOriginWithoutAJump) {
  for (double k : {6.0, 14.0}) {
    const double t = k * kSixteenth;
    for (double at : {std::nextafter(t, 0.0), t, std::nextafter(t, 1e9)}) {
      const Vec3 w = WobbleAt(at);
      EXPECT_NEAR(w.x, 0, 1e-9) << at;
      EXPECT_NEAR(w.y, 0, 1e-9) << at;
    }
  }
  // k exactly 6 still takes the upper loop, exactly 14 the lower one: their y lie on either side
  // of the origin one sixteenth later and earlier.
  EXPECT_GT(WobbleAt(Sixteenths(5)).y, 0);
  EXPECT_LT(WobbleAt(Sixteenths(7)).y, 0);
  EXPECT_LT(WobbleAt(Sixteenths(13)).y, 0);
  EXPECT_GT(WobbleAt(Sixteenths(15)).y, 0);
}

TEST(MusicTimeConstants, AreTheDoublesNearestTheirExactValues) {
  // Scaling one sixteenth would land a step low for some counts; each bound is rounded once.
  EXPECT_EQ(Sixteenths(88), 9428.57142857143);
  EXPECT_LT(88 * kSixteenth, Sixteenths(88));
  EXPECT_EQ(Sixteenths(534), 57214.28571428572);
  EXPECT_EQ(Sixteenths(32), 3428.5714285714284);
  EXPECT_EQ(Sixteenths(5), 535.7142857142857);
  // The wobble's periods, formed from one sixteenth, are the doubles of their fractions.
  EXPECT_EQ(6 * kSixteenth, 4500.0 / 7);
  EXPECT_EQ(8 * kSixteenth, 6000.0 / 7);
  EXPECT_EQ(16 * kSixteenth, 12000.0 / 7);
}

}  // namespace
