// When each point of a drawing written point by point appears. Frame 0 shows the first point;
// every later frame adds the next point or pauses. The words of all frames together must come to
// a fixed total, which is met exactly by choosing where the hand pauses.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/strokes/anim_file.h"

namespace strokes {

struct WritingPlan {
  // Per point in writing order: 2 for a point that continues a stroke (or the first point),
  // 3 for one that starts a new stroke (its StrokeBreak is written in the same frame).
  std::vector<int> words;
  // Per point: how strongly the hand tends to pause just before it (0 = never).
  std::vector<double> pauseWeight;
  int frameCount = 0;
  int64_t totalWords = 0;  // sum of the word counts of every frame
  int minFinalPause = 1;   // frames at the end that add nothing
};

// Frame index at which each point appears: 0 for the first, strictly increasing, below
// frameCount. Throws when the total cannot be met.
std::vector<int> ScheduleWriting(const WritingPlan& plan);

// Sum over all frames of the words each frame holds, for a given schedule.
int64_t ScheduledWordTotal(const std::vector<int>& words, const std::vector<int>& appearsAt, int frameCount);

// The frames of a drawing written point by point: frame k holds every point with
// appearsAt <= k, strokes split as in `drawing`.
std::vector<Frame> WrittenFrames(const Frame& drawing, const std::vector<int>& appearsAt, int frameCount);

// The words each point adds to its frame, as WritingPlan::words wants them.
std::vector<int> PointWords(const Frame& drawing);

}  // namespace strokes
