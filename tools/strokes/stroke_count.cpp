#include "tools/strokes/stroke_count.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace strokes {

namespace {

constexpr double kJoinDistance = 0.8;  // grid units between ends that a pen joins without a lift

// `count` indices spread evenly over 0..n-1.
std::vector<size_t> SpreadPicks(size_t n, size_t count) {
  std::vector<size_t> picks;
  for (size_t j = 0; j < count; ++j) picks.push_back((2 * j + 1) * n / (2 * count));
  return picks;
}

// The two strokes as one polyline when an end of one lies on an end of the other.
bool TryJoin(const Polyline& a, const Polyline& b, Polyline& joined) {
  const auto close = [](Point p, Point q) { return Distance(p, q) <= kJoinDistance; };
  Polyline first = a, second = b;
  if (close(a.back(), b.front())) {
  } else if (close(a.front(), b.front())) {
    std::reverse(first.begin(), first.end());
  } else if (close(a.back(), b.back())) {
    std::reverse(second.begin(), second.end());
  } else if (close(a.front(), b.back())) {
    std::swap(first, second);
  } else {
    return false;
  }
  joined = first;
  joined.insert(joined.end(), second.begin() + 1, second.end());
  return true;
}

bool MergeSome(std::vector<PenStroke>& strokes, size_t wanted) {
  std::vector<size_t> candidates;
  Polyline joined;
  for (size_t k = 0; k + 1 < strokes.size(); ++k) {
    if (strokes[k + 1].lift != PenLift::InLetter) continue;
    if (!candidates.empty() && candidates.back() == k - 1) continue;  // each stroke joins once per pass
    if (TryJoin(strokes[k].points, strokes[k + 1].points, joined)) candidates.push_back(k);
  }
  if (candidates.empty()) return false;
  const std::vector<size_t> picks = SpreadPicks(candidates.size(), std::min(wanted, candidates.size()));
  for (auto it = picks.rbegin(); it != picks.rend(); ++it) {
    const size_t k = candidates[*it];
    TryJoin(strokes[k].points, strokes[k + 1].points, strokes[k].points);
    strokes.erase(strokes.begin() + static_cast<std::ptrdiff_t>(k) + 1);
  }
  return true;
}

// The sharpest turn inside a stroke: its vertex index (0 when the stroke has no interior vertex)
// and the cosine of the turn (lower is sharper).
std::pair<size_t, double> SharpestCorner(const Polyline& line) {
  std::pair<size_t, double> best{0, 2.0};
  for (size_t i = 1; i + 1 < line.size(); ++i) {
    const Point in = line[i] - line[i - 1], out = line[i + 1] - line[i];
    const double lengths = std::hypot(in.x, in.y) * std::hypot(out.x, out.y);
    if (lengths <= 0.0) continue;
    const double cosine = (in.x * out.x + in.y * out.y) / lengths;
    if (cosine < best.second) best = {i, cosine};
  }
  return best;
}

// Lifts the pen at the sharpest corners of the drawing, one per stroke.
bool SplitSome(std::vector<PenStroke>& strokes, size_t wanted) {
  std::vector<std::pair<double, size_t>> corners;  // (cosine, stroke)
  for (size_t k = 0; k < strokes.size(); ++k) {
    const auto [vertex, cosine] = SharpestCorner(strokes[k].points);
    if (vertex != 0) corners.emplace_back(cosine, k);
  }
  if (corners.empty()) return false;
  std::stable_sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  corners.resize(std::min(wanted, corners.size()));
  std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  for (const auto& [cosine, k] : corners) {
    const Polyline line = strokes[k].points;
    const auto corner = static_cast<std::ptrdiff_t>(SharpestCorner(line).first);
    strokes[k].points.assign(line.begin(), line.begin() + corner + 1);
    PenStroke rest{Polyline(line.begin() + corner, line.end()), PenLift::InLetter};
    strokes.insert(strokes.begin() + static_cast<std::ptrdiff_t>(k) + 1, rest);
  }
  return true;
}

}  // namespace

void AdjustStrokeCount(std::vector<PenStroke>& strokes, int count) {
  const auto target = static_cast<size_t>(count);
  while (strokes.size() != target) {
    const bool changed = strokes.size() > target ? MergeSome(strokes, strokes.size() - target)
                                                 : SplitSome(strokes, target - strokes.size());
    if (!changed) throw std::runtime_error("cannot bring the drawing to the stroke count");
  }
}

}  // namespace strokes
