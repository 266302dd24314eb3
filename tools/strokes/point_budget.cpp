#include "tools/strokes/point_budget.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <tuple>

namespace strokes {

namespace {

Vec2 AsVec(GridPoint p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

void RankRange(const Stroke& stroke, size_t first, size_t last, double cap, std::vector<double>& importance) {
  if (last <= first + 1) return;
  double worst = -1.0;
  size_t worstIndex = first + 1;
  for (size_t i = first + 1; i < last; ++i) {
    const double d = DistanceToSegment(AsVec(stroke[i]), AsVec(stroke[first]), AsVec(stroke[last]));
    if (d > worst) {
      worst = d;
      worstIndex = i;
    }
  }
  importance[worstIndex] = std::min(worst, cap);
  RankRange(stroke, first, worstIndex, importance[worstIndex], importance);
  RankRange(stroke, worstIndex, last, importance[worstIndex], importance);
}

}  // namespace

Stroke SnapToGrid(const Polyline& line, int width, int height) {
  Stroke out;
  for (Vec2 v : line) {
    const GridPoint p{std::clamp(static_cast<int32_t>(std::lround(v.x)), 0, width - 1),
                      std::clamp(static_cast<int32_t>(std::lround(v.y)), 0, height - 1)};
    if (out.empty() || !(out.back() == p)) out.push_back(p);
  }
  return out;
}

std::vector<double> VertexImportance(const Stroke& stroke) {
  const double top = std::numeric_limits<double>::infinity();
  std::vector<double> importance(stroke.size(), 0.0);
  if (stroke.empty()) return importance;
  importance.front() = importance.back() = top;
  RankRange(stroke, 0, stroke.size() - 1, top, importance);
  return importance;
}

Frame KeepMostImportant(const std::vector<Stroke>& strokes, int total) {
  // (importance, stroke, vertex), best first; ties go to the earlier point.
  std::vector<std::tuple<double, size_t, size_t>> ranked;
  for (size_t s = 0; s < strokes.size(); ++s) {
    const std::vector<double> importance = VertexImportance(strokes[s]);
    for (size_t v = 0; v < importance.size(); ++v) ranked.emplace_back(importance[v], s, v);
  }
  if (total > static_cast<int>(ranked.size())) throw std::runtime_error("drawing has too few points");
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return std::get<0>(a) > std::get<0>(b); });
  std::vector<std::vector<bool>> keep(strokes.size());
  for (size_t s = 0; s < strokes.size(); ++s) keep[s].assign(strokes[s].size(), false);
  for (int i = 0; i < total; ++i) keep[std::get<1>(ranked[i])][std::get<2>(ranked[i])] = true;

  Frame frame;
  for (size_t s = 0; s < strokes.size(); ++s) {
    if (!keep[s].empty() && !(keep[s].front() && keep[s].back())) throw std::runtime_error("too few points for every stroke's ends");
    Stroke kept;
    for (size_t v = 0; v < strokes[s].size(); ++v)
      if (keep[s][v]) kept.push_back(strokes[s][v]);
    frame.push_back(kept);
  }
  return frame;
}

}  // namespace strokes
