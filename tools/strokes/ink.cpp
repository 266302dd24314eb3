#include "tools/strokes/ink.h"

#include "tools/strokes/hand_noise.h"
#include "tools/strokes/point_budget.h"

namespace strokes {

Frame InkOnGrid(const std::vector<PenStroke>& strokes, int pointCount, const InkStyle& style, int gridSize, Rng& rng) {
  std::vector<Stroke> snapped;
  for (const PenStroke& stroke : strokes)
    snapped.push_back(SnapToGrid(Tremble(Densify(stroke.points, style.step), style.tremble, rng), gridSize, gridSize));
  return KeepMostImportant(snapped, pointCount);
}

}  // namespace strokes
