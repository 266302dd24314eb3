/*
 * Gives each pen stroke a wobble of its own, then shares one point total among all the strokes as
 * they are rounded to the grid.
 */
#include "tools/strokes/ink.h"

#include "tools/strokes/hand_noise.h"
#include "tools/strokes/point_budget.h"

namespace strokes {

Frame InkOnGrid(const std::vector<PenStroke>& strokes, int pointCount, const InkStyle& style, int gridSize,
                SeededRandom& rng) {
  std::vector<Polyline> trembling;
  for (const PenStroke& stroke : strokes)
    trembling.push_back(Tremble(Densify(stroke.points, style.step), style.tremble, rng));
  return KeepMostImportant(trembling, pointCount, gridSize);
}

}  // namespace strokes
