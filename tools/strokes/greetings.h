// The greetings page, written point by point over 1025 frames.
#pragma once

#include "tools/strokes/anim_file.h"
#include "tools/strokes/hershey_font.h"
#include "tools/strokes/lettering.h"

namespace strokes {

constexpr int kGreetingsFrames = 1025;
constexpr int kGreetingsPoints = 742;
constexpr int kGreetingsStrokes = 236;
constexpr int64_t kGreetingsTotalWords = 935691;

struct GreetingsPage {
  Frame drawing;               // the finished page, strokes in writing order
  std::vector<PenLift> lifts;  // per stroke, what the hand did before it
};

GreetingsPage WriteGreetingsPage(const HersheyFont& font);

StrokeAnimation MakeGreetings(const HersheyFont& font);

}  // namespace strokes
