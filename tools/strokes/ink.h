// Turns pen strokes into a frame on the grid: a trembling hand, integer points, and exactly the
// number of points the resource has room for.
#pragma once

#include <vector>

#include "tools/common/seeded_random.h"
#include "tools/strokes/anim_file.h"
#include "tools/strokes/lettering.h"

namespace strokes {

struct InkStyle {
  double step = 1.5;     // grid units between the points a stroke is cut into before trembling
  double tremble = 0.4;  // grid units
};

Frame InkOnGrid(const std::vector<PenStroke>& strokes, int pointCount, const InkStyle& style, int gridSize,
                SeededRandom& rng);

}  // namespace strokes
