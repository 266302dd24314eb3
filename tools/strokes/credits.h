// The credits page: one frame, written stroke by stroke by the show's point limit.
#pragma once

#include "tools/shapes/hershey_font.h"
#include "tools/strokes/anim_file.h"

namespace strokes {

constexpr int kCreditsWords = 890;

StrokeAnimation MakeCredits(const shapes::HersheyFont& font);

}  // namespace strokes
