/*
 * Turns the strokes of one frame into outlines placed on the view's square, joins them into one
 * shape and paints that shape white with a single alpha.
 */
#include "tools/strokes/frame_painter.h"

#include "tools/shapes/raster.h"

namespace strokes {

void PaintFrame(Image& canvas, const StrokeAnimation& anim, int frame, const FrameView& view, SeededRandom& rng) {
  shapes::Shape lines;
  int drawn = 0;
  for (const Stroke& stroke : anim.frames.at(static_cast<size_t>(frame))) {
    // Tested between strokes, so none is cut short: with a limit of 10 and strokes of 6 points,
    // two are drawn, 12 points in all.
    if (drawn > 0 && drawn >= view.pointLimit) break;
    shapes::Polyline placed;
    for (const GridPoint& p : stroke) {
      const double dx = rng.Uniform() * view.jitter * 2 - view.jitter / 2;
      const double dy = rng.Uniform() * view.jitter * 2 - view.jitter / 2;
      placed.push_back({view.x + (p.x + dx) / anim.width * view.size, view.y + (p.y + dy) / anim.height * view.size});
    }
    // A one-point stroke draws nothing but still counts towards the limit.
    if (placed.size() > 1) shapes::Append(lines, shapes::Stroke(placed, view.lineWidth));
    drawn += static_cast<int>(stroke.size());
  }
  Paint(canvas, shapes::Rasterise(lines, canvas.width, canvas.height), {1, 1, 1, static_cast<float>(view.alpha)});
}

}  // namespace strokes
