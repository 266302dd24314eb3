#include "scenes/figure_scene.h"

#include <GL/gl.h>

#include <algorithm>

#include "assets/show_assets.h"
#include "render/music_time.h"
#include "render/stroke_renderer.h"
#include "render/vector_math.h"

namespace {

constexpr double Q = kSixteenth;
constexpr int kFanStepsPerEdge = 30;
constexpr int kLastFigureFrame = 4;

// The scene shows frames 0 to 4 only; a value a hair under a whole number can round up on its
// way here (at exactly 116 sixteenths f - 1 wraps to 5.0).
int FigureFrame(double f) { return std::min(kLastFigureFrame, static_cast<int>(f)); }

struct FanDepths {
  double Rim, Centre;
};

// The centre sinks over the first bar, then shoots back through the camera; the rim follows
// from 144 sixteenths.
FanDepths FigureFanDepths(double t) {
  if (t < Sixteenths(128)) return {0, (t - Sixteenths(112)) * (-8) / 16 / Q};
  const double v = (t - Sixteenths(128)) / 8 / Q;
  const double centre = 15 * v * v - 8;
  if (t < Sixteenths(144)) return {0, centre};
  const double r = (t - Sixteenths(144)) / 8 / Q;
  return {30 * r * r, centre};
}

struct RimPoint {
  double S, T;  // texture coordinate
  double X, Y;
};

void FanVertex(double s, double t, double x, double y, double z) {
  glTexCoord2f(static_cast<float>(s), static_cast<float>(t));
  glVertex3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void FanTriangle(RimPoint first, RimPoint last, FanDepths depths) {
  FanVertex(first.S, first.T, first.X, first.Y, depths.Rim);
  FanVertex(0.5, 0.5, 0, 0, depths.Centre);
  FanVertex(last.S, last.T, last.X, last.Y, depths.Rim);
}

}  // namespace

void SceneFigure(double timeStep) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawFigureFan();
  glLoadIdentity();
  glDisable(GL_TEXTURE_2D);
  glTranslatef(0, 0, -5);
  glLineWidth(1.3f);
  const double f = WrapPeriod(MusicTime, Sixteenths(5)) / Q;
  DrawStrokeAnimation(FigureAnim, FigureFrame(f), 100000000, 4.0, {1, 1, 1, 1}, 1.0, 5.0, timeStep, true);

  // The trail: the three previous frames, fainter and thinner; only the main layer moves the
  // jitter countdown.
  glLineWidth(0.9f);
  constexpr double kTrailAlpha[] = {0.4, 0.3, 0.2};
  for (int k = 1; k <= 3; ++k) {
    const int frame = FigureFrame(WrapPeriod(f - k, 5));
    DrawStrokeAnimation(FigureAnim, frame, 10000000, 4.0, {1, 1, 1, kTrailAlpha[k - 1]}, 1.0, 5.0, 0, true);
  }
  glLineWidth(1);
  glFlush();
}

void DrawFigureFan() {
  glLoadIdentity();
  glColor4f(1, 1, 1, 1);
  glTranslatef(0, 0, -5);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, FigureTexture);
  const FanDepths depths = FigureFanDepths(MusicTime);

  glBegin(GL_TRIANGLES);
  for (int i = 0; i < kFanStepsPerEdge; ++i) {
    const double a = static_cast<double>(i) / kFanStepsPerEdge;
    const double b = static_cast<double>(i + 1) / kFanStepsPerEdge;
    // Top, right, bottom and left edge; the picture lies flat on the square whatever the depths.
    FanTriangle({a, 1, 4 * a - 2, 2}, {b, 1, 4 * b - 2, 2}, depths);
    FanTriangle({1, 1 - a, 2, 2 - 4 * a}, {1, 1 - b, 2, 2 - 4 * b}, depths);
    FanTriangle({1 - a, 0, 2 - 4 * a, -2}, {1 - b, 0, 2 - 4 * b, -2}, depths);
    FanTriangle({0, a, -2, 4 * a - 2}, {0, b, -2, 4 * b - 2}, depths);
  }
  glEnd();
}
