/*
 * Reduces a drawing to an exact number of grid points. The vertices of each line are ranked by
 * repeated splitting at the farthest point, the rankings are merged over all lines, and the best
 * vertices are rounded to the grid. Since rounding can merge points, the cut through the ranking
 * moves further down until the count fits.
 */
#include "tools/strokes/point_budget.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <tuple>

namespace strokes {

namespace {

// Splits at the vertex farthest from the chord and ranks both halves against their own chords. The
// cap stops a vertex from outranking the split above it: one found 5 away below a split of 3 is
// stored as 3.
void RankRange(const Polyline& line, size_t first, size_t last, double cap, std::vector<double>& importance) {
  if (last <= first + 1) return;
  // Starting below zero lets a vertex that lies on the chord, at distance 0, be chosen too.
  double worst = -1.0;
  size_t worstIndex = first + 1;
  for (size_t i = first + 1; i < last; ++i) {
    const double d = DistanceToSegment(line[i], line[first], line[last]);
    if (d > worst) {
      worst = d;
      worstIndex = i;
    }
  }
  importance[worstIndex] = std::min(worst, cap);
  RankRange(line, first, worstIndex, importance[worstIndex], importance);
  RankRange(line, worstIndex, last, importance[worstIndex], importance);
}

// (importance, line, vertex) over all lines, best first; ties go to the earlier point.
std::vector<std::tuple<double, size_t, size_t>> RankAll(const std::vector<Polyline>& lines) {
  std::vector<std::tuple<double, size_t, size_t>> ranked;
  for (size_t s = 0; s < lines.size(); ++s) {
    const std::vector<double> importance = VertexImportance(lines[s]);
    for (size_t v = 0; v < importance.size(); ++v) ranked.emplace_back(importance[v], s, v);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return std::get<0>(a) > std::get<0>(b); });
  return ranked;
}

// The first `count` ranked vertices on the grid; points that round onto their predecessor go.
Frame KeepFirst(const std::vector<Polyline>& lines, const std::vector<std::tuple<double, size_t, size_t>>& ranked,
                size_t count, int gridSize) {
  std::vector<std::vector<bool>> keep(lines.size());
  for (size_t s = 0; s < lines.size(); ++s) keep[s].assign(lines[s].size(), false);
  for (size_t i = 0; i < count; ++i) keep[std::get<1>(ranked[i])][std::get<2>(ranked[i])] = true;
  Frame frame;
  for (size_t s = 0; s < lines.size(); ++s) {
    // Line ends have infinite importance and come first in the ranking, so this fails just when
    // count is smaller than the number of ends: 236 strokes of two or more vertices need at least
    // 472.
    if (!keep[s].empty() && !(keep[s].front() && keep[s].back()))
      throw std::runtime_error("too few points for every stroke's ends");
    Polyline kept;
    for (size_t v = 0; v < lines[s].size(); ++v)
      if (keep[s][v]) kept.push_back(lines[s][v]);
    frame.push_back(SnapToGrid(kept, gridSize, gridSize));
  }
  return frame;
}

}  // namespace

Stroke SnapToGrid(const Polyline& line, int width, int height) {
  Stroke out;
  for (Point v : line) {
    // Clamped after rounding: with a width of 256, 255.6 rounds to 256 and is brought back to 255.
    const GridPoint p{std::clamp(static_cast<int32_t>(std::lround(v.x)), 0, width - 1),
                      std::clamp(static_cast<int32_t>(std::lround(v.y)), 0, height - 1)};
    if (out.empty() || !(out.back() == p)) out.push_back(p);
  }
  return out;
}

std::vector<double> VertexImportance(const Polyline& line) {
  const double top = std::numeric_limits<double>::infinity();
  std::vector<double> importance(line.size(), 0.0);
  if (line.empty()) return importance;
  importance.front() = importance.back() = top;
  RankRange(line, 0, line.size() - 1, top, importance);
  return importance;
}

Frame KeepMostImportant(const std::vector<Polyline>& lines, int total, int gridSize) {
  const auto ranked = RankAll(lines);
  // Rounding can merge neighbours; take more vertices until the count on the grid is exact.
  for (auto count = static_cast<size_t>(std::max(total, 0)); count <= ranked.size(); ++count) {
    // One more vertex adds no point, one, or two when it parts neighbours that had merged. The
    // count never falls, so once it has stepped past the total the search runs to its end and
    // throws.
    Frame frame = KeepFirst(lines, ranked, count, gridSize);
    if (FramePointCount(frame) == total) return frame;
  }
  throw std::runtime_error("the drawing cannot be brought to the point count");
}

}  // namespace strokes
