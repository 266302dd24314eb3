#include "tools/strokes/door_anim.h"

#include <algorithm>

#include "tools/shapes/door_shape.h"
#include "tools/strokes/ink.h"
#include "tools/strokes/shape_grid.h"

namespace strokes {

namespace {

constexpr double kJitter = 1.0;
constexpr uint64_t kSeed = 0x646f6f72ull;
// Lines stay within about a pixel of the picture's edges.
constexpr InkStyle kInk{.step = 10.0, .tremble = 0.5};

// Wall and frame first, as far as the leaf leaves them visible, then the leaf itself.
std::vector<PenStroke> DoorStrokes(double opening) {
  const shapes::DoorLeafShape leaf = shapes::DoorLeaf(opening);
  std::vector<PenStroke> strokes;
  for (const shapes::Polyline& line : shapes::RemoveInside(shapes::DoorWallLines(), leaf.Silhouette()))
    strokes.push_back({OnGrid(line, kDoorGrid, kJitter, false), PenLift::NextLetter});
  std::vector<shapes::Polyline> outlines{leaf.face};
  if (!leaf.edge.empty()) outlines.push_back(leaf.edge);
  outlines.insert(outlines.end(), leaf.panels.begin(), leaf.panels.end());
  outlines.push_back(leaf.handle);
  for (const shapes::Polyline& outline : outlines)
    strokes.push_back({OnGrid(outline, kDoorGrid, kJitter, true), PenLift::NextLetter});
  return strokes;
}

// A long line drawn in two goes.
void SplitLongest(std::vector<PenStroke>& strokes) {
  const auto longest = std::max_element(strokes.begin(), strokes.end(), [](const PenStroke& a, const PenStroke& b) {
    return PolylineLength(a.points) < PolylineLength(b.points);
  });
  const Polyline line = longest->points;
  const double half = PolylineLength(line) / 2;
  Polyline first{line.front()}, second;
  double walked = 0.0;
  for (size_t i = 1; i < line.size(); ++i) {
    const double segment = Distance(line[i - 1], line[i]);
    if (second.empty() && walked + segment >= half) {
      const Point middle = line[i - 1] + (line[i] - line[i - 1]) * ((half - walked) / segment);
      first.push_back(middle);
      second.push_back(middle);
    }
    (second.empty() ? first : second).push_back(line[i]);
    walked += segment;
  }
  longest->points = first;
  strokes.insert(longest + 1, PenStroke{second, PenLift::InLetter});
}

Frame DoorFrame(double opening, int words, SeededRandom& rng) {
  std::vector<PenStroke> strokes = DoorStrokes(opening);
  // Two words per point and one per break: the stroke count must leave an even remainder.
  if ((words - static_cast<int>(strokes.size()) + 1) % 2 != 0) SplitLongest(strokes);
  const int points = (words - static_cast<int>(strokes.size()) + 1) / 2;
  return InkOnGrid(strokes, points, kInk, kDoorGrid, rng);
}

}  // namespace

StrokeAnimation MakeDoor() {
  StrokeAnimation anim{kDoorGrid, kDoorGrid, 1.0, {}};
  SeededRandom rng(kSeed);
  for (size_t k = 0; k < kDoorOpening.size(); ++k)
    anim.frames.push_back(DoorFrame(kDoorOpening[k], kDoorFrameWords[k], rng));
  return anim;
}

}  // namespace strokes
