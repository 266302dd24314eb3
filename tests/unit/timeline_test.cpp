#include <gtest/gtest.h>

#include <cmath>

#include "show/timeline.h"

namespace {

TEST(Timeline, BoundsBelongToTheEarlierRowAndTheNextDoubleToTheLater) {
  struct Case {
    double bound;  // the double nearest k x 750/7
    int earlierRow;
  };
  const Case cases[] = {
      {6857.142857142857, 0},  {12000.0, 1},           {17142.85714285714, 2},
      {54857.142857142855, 3}, {78857.14285714286, 4}, {92571.42857142857, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimelineRowFor(c.bound), c.earlierRow) << c.bound;
    EXPECT_EQ(TimelineRowFor(std::nextafter(c.bound, 1e9)), c.earlierRow + 1) << c.bound;
    EXPECT_EQ(TimelineRowFor(std::nextafter(c.bound, 0.0)), c.earlierRow) << c.bound;
  }
}

TEST(Timeline, AnyTimeBelowTheFirstBoundIsTheLogoAndPastTheEndIsTheQuit) {
  EXPECT_EQ(TimelineRowFor(-5000), 0);
  EXPECT_EQ(TimelineRowFor(0), 0);
  EXPECT_EQ(TimelineRowFor(12000.000000000002), 2);
  EXPECT_EQ(TimelineRowFor(92571.42857142858), 6);
  EXPECT_EQ(TimelineRowFor(1e9), 6);
}

}  // namespace
