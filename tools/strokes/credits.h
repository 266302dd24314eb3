// The credits page: one frame, written stroke by stroke by the show's point limit.
#pragma once

#include "tools/strokes/anim_file.h"
#include "tools/strokes/hershey_font.h"

namespace strokes {

constexpr int kCreditsWords = 890;

StrokeAnimation MakeCredits(const HersheyFont& font);

}  // namespace strokes
