/*
 * Draws the figure as a stroke animation with the same number of points in each frame. For each
 * frame a phase is chosen and the curves are sampled densely, placed on the grid, resampled to a
 * fixed budget, shaken slightly and rounded to integers. One seeded generator passes through all
 * frames in order, so changing what one frame draws from it can alter the later ones.
 */
#include "tools/strokes/figure_anim.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/shapes/figure_shape.h"
#include "tools/strokes/hand_noise.h"
#include "tools/strokes/shape_grid.h"

namespace strokes {

namespace {

constexpr double kJitter = 1.0;
constexpr uint64_t kSeed = 0x6775626265ull;
constexpr double kTremble = 0.35;
constexpr int kDenseSamples = 1500;

struct CurveBudget {
  shapes::FigureCurve curve;
  int points;  // closed curves include their closing point
};

// Drawn in this order; 176 points in all.
constexpr std::array<CurveBudget, 5> kCurves{{{shapes::FigureCurve::Outline, 104},
                                              {shapes::FigureCurve::LeftEye, 17},
                                              {shapes::FigureCurve::RightEye, 17},
                                              {shapes::FigureCurve::Mouth, 14},
                                              {shapes::FigureCurve::Sprout, 24}}};

// Rounded into the grid one for one, so the point count stays exact.
Stroke RoundEach(const Polyline& line) {
  // Neighbours that round to the same cell are both kept. Clamping to kFigureGrid - 1 keeps points
  // within the range EncodeAnimation accepts.
  Stroke out;
  for (Point v : line)
    out.push_back({std::clamp(static_cast<int32_t>(std::lround(v.x)), 0, kFigureGrid - 1),
                   std::clamp(static_cast<int32_t>(std::lround(v.y)), 0, kFigureGrid - 1)});
  return out;
}

Frame FigureFrame(double phase, SeededRandom& rng) {
  Frame frame;
  for (const CurveBudget& budget : kCurves) {
    const bool closed = shapes::IsClosed(budget.curve);
    const Polyline dense =
        OnGrid(shapes::SampleFigureCurve(budget.curve, phase, kDenseSamples), kFigureGrid, kJitter, closed);
    Polyline even = ResampleEvenly(dense, budget.points);
    even = Tremble(even, kTremble, rng);
    // Copies the start over the closing point after the shake, so the ring meets exactly once
    // rounded.
    if (closed) even.back() = even.front();
    frame.push_back(RoundEach(even));
  }
  return frame;
}

}  // namespace

// Frames 0 to 4 step through a cycle in fifths, and from frame 5 a new cycle starts at 0 in
// sixths: frame 4 gives 0.8, frame 8 gives 0.5.
double FigureFramePhase(int frame) { return frame < 5 ? frame / 5.0 : (frame - 5) / 6.0; }

StrokeAnimation MakeFigure() {
  StrokeAnimation anim{kFigureGrid, kFigureGrid, 4.0, {}};
  SeededRandom rng(kSeed);
  for (int k = 0; k < kFigureFrames; ++k) anim.frames.push_back(FigureFrame(FigureFramePhase(k), rng));
  return anim;
}

}  // namespace strokes
