#include "tools/strokes/frame_painter.h"

namespace strokes {

void PaintFrame(Canvas& canvas, const StrokeAnimation& anim, int frame, const FrameView& view, Rng& rng) {
  const auto place = [&](GridPoint p, double& px, double& py) {
    const double dx = rng.Unit() * view.jitter * 2 - view.jitter / 2;
    const double dy = rng.Unit() * view.jitter * 2 - view.jitter / 2;
    px = view.x + (p.x + dx) / anim.width * view.size;
    py = view.y + (p.y + dy) / anim.height * view.size;
  };
  int drawn = 0;
  for (const Stroke& stroke : anim.frames.at(static_cast<size_t>(frame))) {
    if (drawn > 0 && drawn >= view.pointLimit) break;
    double lastX = 0, lastY = 0;
    for (size_t i = 0; i < stroke.size(); ++i) {
      double x = 0, y = 0;
      place(stroke[i], x, y);
      if (i > 0) DrawLine(canvas, lastX, lastY, x, y, view.lineWidth, {1, 1, 1}, view.alpha);
      lastX = x;
      lastY = y;
    }
    drawn += static_cast<int>(stroke.size());
  }
}

}  // namespace strokes
