// Shared picture geometry (normalised 0..1, y down) placed on an animation grid.
#pragma once

#include "tools/shapes/geometry.h"
#include "tools/strokes/polyline.h"

namespace strokes {

// The show shifts every drawn point by jitter/2 grid units on average (its offsets lie in
// [-jitter/2, 1.5 jitter)); placing points that much up and left keeps the drawn lines centred
// on the picture.
Polyline OnGrid(const shapes::Polyline& line, int gridSize, double jitter, bool closed);

}  // namespace strokes
