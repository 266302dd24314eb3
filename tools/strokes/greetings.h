// The greetings page, written point by point over 1025 frames.
#pragma once

#include "tools/shapes/hershey_font.h"
#include "tools/strokes/anim_file.h"

namespace strokes {

constexpr int kGreetingsFrames = 1025;
constexpr int kGreetingsPoints = 742;
constexpr int kGreetingsStrokes = 236;
constexpr int64_t kGreetingsTotalWords = 935691;

StrokeAnimation MakeGreetings(const shapes::HersheyFont& font);

}  // namespace strokes
