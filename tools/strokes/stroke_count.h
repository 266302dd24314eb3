// Brings a drawing to an exact number of strokes the way a hand varies: joining strokes of a
// letter that meet at an end (an A in one go), or lifting the pen at a sharp corner.
#pragma once

#include <vector>

#include "tools/strokes/lettering.h"

namespace strokes {

// Throws when the drawing offers too few joins or corners to reach `count`.
void AdjustStrokeCount(std::vector<PenStroke>& strokes, int count);

}  // namespace strokes
