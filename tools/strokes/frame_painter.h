// Draws a frame of a stroke animation the way the show does: grid mapped onto a square, every
// point shifted by a random offset in [-jitter/2, 1.5 jitter) grid units, thin white lines.
#pragma once

#include "tools/common/image.h"
#include "tools/common/seeded_random.h"
#include "tools/strokes/anim_file.h"

namespace strokes {

struct FrameView {
  int x = 0;  // top-left corner of the square on the canvas
  int y = 0;
  int size = 0;
  double lineWidth = 1.3;
  double jitter = 1.0;
  double alpha = 1.0;
  int pointLimit = 100000000;  // tested after each stroke, as the show does
};

void PaintFrame(Image& canvas, const StrokeAnimation& anim, int frame, const FrameView& view, SeededRandom& rng);

}  // namespace strokes
