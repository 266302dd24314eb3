// The generator's building blocks on small drawings made here.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/little_endian.h"
#include "tools/strokes/anim_file.h"
#include "tools/strokes/point_budget.h"
#include "tools/strokes/stroke_count.h"
#include "tools/strokes/writing_schedule.h"

namespace strokes_test {
namespace {

using namespace strokes;

// Five strokes of 1 to 5 points on a 16 grid.
Frame SmallDrawing() {
  Frame drawing;
  for (int s = 0; s < 5; ++s) {
    Stroke stroke;
    // The strokes get 1, 4, 2, 5 and 3 points, 15 in all, so a one-point stroke and uneven lengths
    // are both covered.
    for (int p = 0; p <= (s * 3) % 5; ++p) stroke.push_back({s * 3, p * 2});
    drawing.push_back(stroke);
  }
  return drawing;
}

// Allows pauses only where a new stroke begins: weight 1 goes to the first point of each stroke
// but the opening one, 0 to the rest. For SmallDrawing the weighted indices are 1, 5, 7 and 12.
WritingPlan PlanFor(const Frame& drawing, int frameCount, int64_t totalWords) {
  WritingPlan plan;
  plan.words = PointWords(drawing);
  plan.frameCount = frameCount;
  plan.totalWords = totalWords;
  // Must visit the points in the same order as PointWords, because words and pauseWeight share one
  // index.
  for (const Stroke& stroke : drawing)
    for (size_t v = 0; v < stroke.size(); ++v)
      plan.pauseWeight.push_back(v == 0 && !plan.pauseWeight.empty() ? 1.0 : 0.0);
  return plan;
}

// Every total some placement of the pauses gives, found by trying them all.
std::set<int64_t> ReachableTotals(const WritingPlan& plan) {
  std::vector<size_t> starts;
  for (size_t i = 1; i < plan.words.size(); ++i)
    if (plan.pauseWeight[i] > 0.0) starts.push_back(i);
  const int pauses = plan.frameCount - static_cast<int>(plan.words.size());
  std::set<int64_t> totals;
  std::vector<int> before(plan.words.size(), 0);
  // Each call records one placement: `before` holds the pauses put ahead of strokes, and `left`
  // counts those kept for the end. Recursing from k instead of 0 adds pauses in index order, so
  // the same combination is not visited again in another order.
  const std::function<void(size_t, int)> place = [&](size_t next, int left) {
    if (left < plan.minFinalPause) return;
    std::vector<int> at(plan.words.size(), 0);
    for (size_t i = 1; i < at.size(); ++i) at[i] = at[i - 1] + 1 + before[i];
    totals.insert(ScheduledWordTotal(plan.words, at, plan.frameCount));
    for (size_t k = next; k < starts.size(); ++k) {
      ++before[starts[k]];
      place(k, left - 1);
      // Takes the pause back so the next start is tried from the same state.
      --before[starts[k]];
    }
  };
  place(0, pauses);
  return totals;
}

// A pause before a stroke takes that stroke and everything after it out of one frame, which lowers
// the total by 32, 23, 18 or 7 words here. With all pauses at the end the 15 points give 785 words
// over 30 frames, so 778 is one step down while 784 cannot be reached and must throw.
TEST(WritingSchedule, MeetsEveryReachableTotalExactlyAndRefusesTheRest) {
  const Frame drawing = SmallDrawing();
  const int frames = 30;
  const std::set<int64_t> reachable = ReachableTotals(PlanFor(drawing, frames, 0));
  const std::vector<int> words = PointWords(drawing);
  // The margin of 3 on both sides also tries totals just outside the reachable range.
  for (int64_t total = *reachable.begin() - 3; total <= *reachable.rbegin() + 3; ++total) {
    SCOPED_TRACE(total);
    const WritingPlan plan = PlanFor(drawing, frames, total);
    if (!reachable.contains(total)) {
      EXPECT_THROW(ScheduleWriting(plan), std::runtime_error);
      continue;
    }
    const std::vector<int> at = ScheduleWriting(plan);
    ASSERT_EQ(at.size(), words.size());
    EXPECT_EQ(at.front(), 0);
    // The two sides differ only when a gap stands before a point of weight 0, so this fails on a
    // pause in the middle of a stroke.
    for (size_t i = 1; i < at.size(); ++i)
      EXPECT_EQ(at[i] > at[i - 1] + 1, plan.pauseWeight[i] > 0.0 && at[i] > at[i - 1] + 1);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_GT(at[i], at[i - 1]);
    // At least minFinalPause frames must follow the one in which the last point appears.
    EXPECT_LT(at.back(), frames - plan.minFinalPause);
    EXPECT_EQ(ScheduledWordTotal(words, at, frames), total);
  }
  EXPECT_THROW(ScheduleWriting(PlanFor(drawing, static_cast<int>(words.size()), 10)), std::runtime_error)
      << "no room for a final pause";
}

// Point 2 appears at frame 3, so frame 2 repeats frame 1. The frames hold 2, 4, 4, 7, 10, 10, 12
// and 12 words, 61 in all, and ScheduledWordTotal must reach the same sum from the appearance
// frames alone.
TEST(WritingSchedule, FramesGrowByOnePointWithTheBreakInTheFrameOfTheNewStroke) {
  const Frame drawing{{{1, 1}, {2, 2}}, {{5, 5}}, {{7, 7}, {8, 8}}};
  const std::vector<int> at{0, 1, 3, 4, 6};
  const std::vector<Frame> frames = WrittenFrames(drawing, at, 8);
  ASSERT_EQ(frames.size(), 8u);
  const std::vector<Frame> expected{
      {{{1, 1}}},
      {{{1, 1}, {2, 2}}},
      {{{1, 1}, {2, 2}}},
      {{{1, 1}, {2, 2}}, {{5, 5}}},
      {{{1, 1}, {2, 2}}, {{5, 5}}, {{7, 7}}},
      {{{1, 1}, {2, 2}}, {{5, 5}}, {{7, 7}}},
      drawing,
      drawing,
  };
  EXPECT_EQ(frames, expected);
  int64_t words = 0;
  for (const Frame& f : frames) words += FrameWordCount(f);
  EXPECT_EQ(words, ScheduledWordTotal(PointWords(drawing), at, 8));
  EXPECT_EQ(PointWords(drawing), (std::vector<int>{2, 2, 3, 3, 2}));
}

// Six points are just the ends of the three strokes. Eight add the corner and the big bump, nine
// the slight bump; (5, 0) lies on a straight run and is left out each time.
TEST(PointBudget, DropsThePointsThatChangeTheDrawingLeast) {
  const std::vector<Polyline> lines{{{0, 0}, {5, 0}, {10, 0}, {10, 10}},  // corner at (10, 0)
                                    {{0, 20}, {5, 21}, {10, 20}},         // a slight bump
                                    {{0, 30}, {5, 38}, {10, 30}}};        // a big bump
  struct Case {
    int total;
    Frame expected;
  };
  const Case cases[] = {
      {6, {{{0, 0}, {10, 10}}, {{0, 20}, {10, 20}}, {{0, 30}, {10, 30}}}},
      {8, {{{0, 0}, {10, 0}, {10, 10}}, {{0, 20}, {10, 20}}, {{0, 30}, {5, 38}, {10, 30}}}},
      {9, {{{0, 0}, {10, 0}, {10, 10}}, {{0, 20}, {5, 21}, {10, 20}}, {{0, 30}, {5, 38}, {10, 30}}}},
  };
  for (const Case& c : cases) EXPECT_EQ(KeepMostImportant(lines, c.total, 64), c.expected) << c.total;
  // The lines have only 10 points to give.
  EXPECT_THROW(KeepMostImportant(lines, 11, 64), std::runtime_error);
  EXPECT_THROW(KeepMostImportant(lines, 5, 64), std::runtime_error) << "a stroke would lose an end";
}

TEST(PointBudget, JudgesShapeBeforeRoundingAndStillMeetsTheCountOnTheGrid) {
  // A slope that rounds to a staircase keeps no stair corners; vertices that round onto their
  // neighbour are replaced by the next best ones.
  Polyline slope;
  for (int x = 0; x <= 20; ++x) slope.push_back({static_cast<double>(x), 0.3 * x});
  slope.push_back({25, 8.1});  // 0.6 above the line: the one real bend
  slope.push_back({30, 9});
  EXPECT_EQ(KeepMostImportant({slope}, 3, 64), (Frame{{{0, 0}, {25, 8}, {30, 9}}}));
  // Both inner vertices round to (0, 5), so keeping the two of them would leave a repeated grid
  // point.
  const Frame crowded = KeepMostImportant({{{0, 0}, {0.2, 5.0}, {0.3, 5.2}, {10, 5}}}, 3, 64);
  EXPECT_EQ(FramePointCount(crowded), 3);
}

TEST(PointBudget, SnapsIntoTheGridWithoutRepeats) {
  // -3 and 300 are clamped to 0 and 15, the second point is dropped because it also lands on (0,
  // 2), and 2.5 rounds up to 3.
  EXPECT_EQ(SnapToGrid({{-3.0, 2.4}, {0.2, 2.0}, {1.6, 2.5}, {300.0, 9.0}}, 16, 16), (Stroke{{0, 2}, {2, 3}, {15, 9}}));
}

TEST(StrokeCount, JoinsStrokesOfALetterThatMeetAndLiftsThePenAtCorners) {
  // An A: two legs from the apex and a bar.
  const std::vector<PenStroke> a{{{{5, 0}, {0, 10}}, PenLift::NextLetter},
                                 {{{5, 0}, {10, 10}}, PenLift::InLetter},
                                 {{{2, 6}, {8, 6}}, PenLift::InLetter}};
  std::vector<PenStroke> joined = a;
  // Both legs start at the apex, so the first is reversed before the second is appended, and the
  // shared point is kept once: (0, 10), (5, 0), (10, 10).
  AdjustStrokeCount(joined, 2);
  ASSERT_EQ(joined.size(), 2u);
  EXPECT_EQ(joined[0].points.size(), 3u);
  EXPECT_EQ(joined[0].points[1].x, 5.0);  // through the apex
  EXPECT_EQ(joined[0].lift, PenLift::NextLetter);
  EXPECT_THROW(AdjustStrokeCount(joined, 1), std::runtime_error) << "the bar touches neither leg's end";

  std::vector<PenStroke> split{{{{0, 0}, {0, 10}, {8, 10}}, PenLift::NextLetter}};  // an L
  // The corner vertex goes to both halves, so the drawn line has no gap where the pen lifts.
  AdjustStrokeCount(split, 2);
  ASSERT_EQ(split.size(), 2u);
  EXPECT_EQ(split[0].points.back().y, 10.0);
  EXPECT_EQ(split[1].points.front().y, 10.0);
  EXPECT_EQ(split[1].lift, PenLift::InLetter);

  // The ends meet at (0, 10), yet the second stroke's NextLetter lift rules out the join.
  std::vector<PenStroke> apart{{{{0, 0}, {0, 10}}, PenLift::NextLetter}, {{{0, 10}, {5, 10}}, PenLift::NextLetter}};
  EXPECT_THROW(AdjustStrokeCount(apart, 1), std::runtime_error) << "strokes of two letters stay apart";
}

TEST(AnimFile, EncodesHeaderBreaksAndClosingWordsAndReadsThemBack) {
  const StrokeAnimation anim{8, 4, 2.5, {{{{1, 2}, {3, 3}}, {{7, 0}}}, {{{0, 0}}}}};
  const std::vector<uint8_t> bytes = EncodeAnimation(anim);
  // Eight header words come first, with 2.5 as a little-endian double in words 6 and 7. A -2
  // separates strokes, a -1 ends each frame, and one more -1 closes the data.
  const std::vector<int32_t> words{32, 8, 4, 0, 0, 0, 0, 0x40040000, 1, 2, 3, 3, -2, 7, 0, -1, 0, 0, -1, -1};
  ASSERT_EQ(bytes.size(), words.size() * 4);
  for (size_t i = 0; i < words.size(); ++i) {
    if (i == 6) continue;  // low half of the double 2.5
    EXPECT_EQ(static_cast<int32_t>(ReadLE32(&bytes[4 * i])), words[i]) << "word " << i;
  }
  const StrokeAnimation back = DecodeAnimation(bytes);
  EXPECT_EQ(back.frames, anim.frames);
  EXPECT_EQ(back.reserved, 2.5);
  EXPECT_EQ(FrameWordCount(anim.frames[0]), 7);

  StrokeAnimation outside = anim;
  // On a grid 8 wide the largest valid x is 7.
  outside.frames[1][0][0] = {8, 0};
  EXPECT_THROW(EncodeAnimation(outside), std::runtime_error);
  std::vector<uint8_t> unclosed = bytes;
  // Without its last word the data ends on a single -1, which ends a frame but does not close the
  // file.
  unclosed.resize(unclosed.size() - 4);
  EXPECT_THROW(DecodeAnimation(unclosed), std::runtime_error);
}

}  // namespace
}  // namespace strokes_test
