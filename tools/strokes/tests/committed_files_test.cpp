// The committed animation files against the figures the show is built around.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/strokes/tests/anim_scan.h"

namespace strokes_test {
namespace {

std::string ResourcePath(const std::string& name) { return std::string(TROV_SOURCE_DIR) + "/resources/" + name; }

struct Counts {
  int points = 0;
  int breaks = 0;
};

Counts CountItems(const std::vector<int32_t>& words) {
  Counts c;
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] == -2) {
      ++c.breaks;
    } else {
      ++c.points;
      ++i;
    }
  }
  return c;
}

struct Expected {
  const char* file;
  int32_t grid;
  double reserved;
  size_t frames;
  std::vector<size_t> frameWords;    // per frame; empty when checked elsewhere
  std::vector<uint32_t> frameStart;  // the leading entries that must match
  uint32_t lastFrameStart;
};

const Expected kExpected[] = {
    {"door.anim", 512, 1.0, 5, {219, 205, 219, 266, 246}, {32, 912, 1736, 2616, 3684, 4672}, 4672},
    {"figure.anim", 256, 4.0, 11, std::vector<size_t>(11, 356), {32, 1460}, 32 + 11 * 357 * 4},
    {"greetings.anim", 256, 2.0, 1025, {}, {32, 44}, 3746896},
    {"credits.anim", 256, 2.0, 1, {890}, {32, 3596}, 3596},
};

class CommittedFile : public testing::TestWithParam<Expected> {};

TEST_P(CommittedFile, HasTheHeaderFramesAndPositionsOfTheDesign) {
  const Expected& e = GetParam();
  const ScannedAnimation a = ScanAnimation(ReadBytes(ResourcePath(e.file)));
  EXPECT_EQ(a.dataOffset, 32);
  EXPECT_EQ(a.width, e.grid);
  EXPECT_EQ(a.height, e.grid);
  EXPECT_TRUE(a.reservedBytesZero);
  EXPECT_EQ(a.reserved, e.reserved);
  ASSERT_EQ(a.frames.size(), e.frames);
  for (size_t k = 0; k < e.frameWords.size(); ++k) EXPECT_EQ(a.frames[k].size(), e.frameWords[k]) << "frame " << k;
  for (size_t k = 0; k < e.frameStart.size(); ++k) EXPECT_EQ(a.frameStart[k], e.frameStart[k]) << "entry " << k;
  EXPECT_EQ(a.frameStart.back(), e.lastFrameStart);
  // The closing -1 is the last word: nothing follows the two -1 that end the data.
  EXPECT_EQ(a.bytes.size(), a.frameStart.back() + 4);
  EXPECT_EQ(a.Word(a.frameStart.back() - 4), -1);
  EXPECT_EQ(a.Word(a.frameStart.back()), -1);
}

TEST_P(CommittedFile, EveryPointLiesInsideTheGridAndNoFrameIsEmpty) {
  const Expected& e = GetParam();
  const ScannedAnimation a = ScanAnimation(ReadBytes(ResourcePath(e.file)));
  for (size_t k = 0; k < a.frames.size(); ++k) {
    const std::vector<int32_t>& w = a.frames[k];
    ASSERT_FALSE(w.empty()) << "frame " << k;
    EXPECT_NE(w.front(), -2) << "frame " << k << " opens with a break";
    EXPECT_NE(w.back(), -2) << "frame " << k << " ends with a break";
    for (size_t i = 0; i < w.size(); ++i) {
      if (w[i] == -2) {
        ASSERT_NE(w[i + 1], -2) << "empty stroke in frame " << k;
        continue;
      }
      ASSERT_LT(i + 1, w.size()) << "frame " << k << " ends inside a point";
      ASSERT_GE(w[i], 0) << "frame " << k << " word " << i;
      ASSERT_LT(w[i], a.width);
      ASSERT_GE(w[i + 1], 0);
      ASSERT_LT(w[i + 1], a.height);
      ++i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Resources, CommittedFile, testing::ValuesIn(kExpected), [](const auto& info) {
  return std::string(info.param.file).substr(0, std::string(info.param.file).find('.'));
});

TEST(CommittedFigure, EveryFrameHas176PointsInFiveStrokes) {
  const ScannedAnimation a = ScanAnimation(ReadBytes(ResourcePath("figure.anim")));
  for (size_t k = 0; k < a.frames.size(); ++k) {
    const Counts c = CountItems(a.frames[k]);
    EXPECT_EQ(c.points, 176) << "frame " << k;
    EXPECT_EQ(c.breaks, 4) << "frame " << k;
  }
}

TEST(CommittedCredits, WholePageIsWrittenBeforeThePointLimitStops) {
  const ScannedAnimation a = ScanAnimation(ReadBytes(ResourcePath("credits.anim")));
  const Counts c = CountItems(a.frames[0]);
  EXPECT_LE(c.points, 445);
  EXPECT_GT(c.breaks, 20) << "the page should appear stroke by stroke";
}

// Each frame is the previous one plus nothing, one point, or a break and one point.
TEST(CommittedGreetings, EachFrameAddsAtMostOnePointToThePrevious) {
  const ScannedAnimation a = ScanAnimation(ReadBytes(ResourcePath("greetings.anim")));
  ASSERT_EQ(a.frames[0].size(), 2u);
  int pauses = 0;
  for (size_t k = 1; k < a.frames.size(); ++k) {
    const std::vector<int32_t>& before = a.frames[k - 1];
    const std::vector<int32_t>& now = a.frames[k];
    ASSERT_TRUE(std::equal(before.begin(), before.end(), now.begin(),
                           now.begin() + static_cast<long>(std::min(before.size(), now.size()))))
        << "frame " << k << " does not repeat frame " << k - 1;
    const size_t added = now.size() - before.size();
    if (added == 0) ++pauses;
    else if (added == 3) EXPECT_EQ(now[before.size()], -2) << "frame " << k;
    else ASSERT_EQ(added, 2u) << "frame " << k;
  }
  EXPECT_EQ(pauses, 283);
  const Counts last = CountItems(a.frames.back());
  EXPECT_EQ(a.frames.back().size(), 1719u);
  EXPECT_EQ(last.points, 742);
  EXPECT_EQ(last.breaks, 235);
  size_t total = 0;
  for (const auto& frame : a.frames) total += frame.size();
  EXPECT_EQ(total, 935691u);
  // The show never goes past frame 1023: the page must be complete there.
  EXPECT_EQ(a.frames[1023], a.frames[1024]);
}

// Mean distance between matching points of two frames of the figure, in grid units.
double FigureStep(const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
  double sum = 0.0;
  int points = 0;
  for (size_t i = 0; i + 1 < a.size(); ++i) {
    if (a[i] == -2) continue;
    sum += std::hypot(a[i] - b[i], a[i + 1] - b[i + 1]);
    ++points;
    ++i;
  }
  return sum / points;
}

TEST(CommittedFigure, FramesZeroToFourLoopWithoutAJump) {
  const ScannedAnimation a = ScanAnimation(ReadBytes(ResourcePath("figure.anim")));
  std::vector<double> steps;
  for (size_t k = 0; k < 5; ++k) steps.push_back(FigureStep(a.frames[k], a.frames[(k + 1) % 5]));
  // The wobble is faster in some parts of the cycle than in others; the step that closes the
  // loop must lie within the range of the others, neither a jump nor a repeated pose.
  const auto [smallest, largest] = std::minmax_element(steps.begin(), steps.begin() + 4);
  EXPECT_LT(steps[4], 1.15 * *largest) << "frame 4 jumps back to frame 0";
  EXPECT_GT(steps[4], 0.8 * *smallest) << "frame 4 repeats frame 0";
  EXPECT_LT(*largest, 12.0) << "neighbouring frames should stay close on a figure about 130 units tall";
}

}  // namespace
}  // namespace strokes_test
