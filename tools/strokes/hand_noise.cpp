/*
 * Cuts polylines into short steps and shifts their points by sine waves that run along the arc
 * length. Tremble moves just the points it is given, so a long segment has to go through Densify
 * first to come out bent.
 */
#include "tools/strokes/hand_noise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace strokes {

namespace {

// Two slow waves per axis; their wavelengths in grid units.
constexpr double kLongWave = 26.0;
constexpr double kShortWave = 9.0;

double Phase(SeededRandom& rng) { return rng.Range(0.0, 2.0 * std::numbers::pi); }

// Phases 0 and 1 serve x, 2 and 3 serve y. The weights add up to 1, so Along stays within -1 and
// 1.
struct Wobble {
  double phase[4];
  double Along(double s, int axis) const {
    return 0.7 * std::sin(phase[2 * axis] + 2 * std::numbers::pi * s / kLongWave) +
           0.3 * std::sin(phase[2 * axis + 1] + 2 * std::numbers::pi * s / kShortWave);
  }
};

}  // namespace

Polyline Densify(const Polyline& line, double maxStep) {
  Polyline out;
  if (line.empty()) return out;
  out.push_back(line.front());
  for (size_t i = 1; i < line.size(); ++i) {
    // A length of 4 with maxStep 1.5 gives 3 steps; the minimum of 1 keeps repeated vertices.
    const int steps = std::max(1, static_cast<int>(std::ceil(Distance(line[i - 1], line[i]) / maxStep)));
    for (int k = 1; k <= steps; ++k)
      out.push_back(line[i - 1] + (line[i] - line[i - 1]) * (static_cast<double>(k) / steps));
  }
  return out;
}

Polyline Tremble(const Polyline& line, double amplitude, SeededRandom& rng) {
  const Wobble wobble{{Phase(rng), Phase(rng), Phase(rng), Phase(rng)}};
  Polyline out;
  double s = 0.0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (i > 0) s += Distance(line[i - 1], line[i]);
    out.push_back({line[i].x + amplitude * wobble.Along(s, 0), line[i].y + amplitude * wobble.Along(s, 1)});
  }
  return out;
}

}  // namespace strokes
