/*
 * Multiplies each coordinate by the grid size and subtracts jitter/2, so 0.5 on 256 with jitter 1
 * gives 127.5.
 */
#include "tools/strokes/shape_grid.h"

namespace strokes {

Polyline OnGrid(const shapes::Polyline& line, int gridSize, double jitter, bool closed) {
  Polyline out;
  for (const shapes::Point& p : line) out.push_back({p.x * gridSize - jitter / 2, p.y * gridSize - jitter / 2});
  // Repeating the first point draws the closing edge; an empty line has no front() to copy.
  if (closed && !out.empty()) out.push_back(out.front());
  return out;
}

}  // namespace strokes
