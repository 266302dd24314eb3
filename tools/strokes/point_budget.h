// Puts polylines on the integer grid and keeps exactly as many points as the format allows,
// dropping first the points that change the drawing least.
#pragma once

#include <vector>

#include "tools/strokes/anim_file.h"
#include "tools/strokes/polyline.h"

namespace strokes {

// Rounded and clamped into the grid, consecutive repeats removed.
Stroke SnapToGrid(const Polyline& line, int width, int height);

// For every vertex, how far the line would move without it (Douglas-Peucker order, never more
// than the vertex that was kept before it); the two ends rank above everything.
std::vector<double> VertexImportance(const Polyline& line);

// The `total` grid points that keep the lines best: the most important vertices, judged before
// rounding so the grid's staircase does not count as shape. Every line keeps its two ends.
// Throws when `total` cannot be met.
Frame KeepMostImportant(const std::vector<Polyline>& lines, int total, int gridSize);

}  // namespace strokes
