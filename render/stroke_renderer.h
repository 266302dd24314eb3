#pragma once
// Draws one frame of a line animation: trembling lines, and on request rays of fading dots
// streaming away from the light point StrokeWobble.
#include <cstdint>

#include "assets/stroke_animation.h"

struct StrokeColour {
  double Red, Green, Blue, Alpha;
};

void DrawStrokeAnimation(PunktRita& anim, std::int32_t frame, std::int32_t pointLimit, double scale,
                         StrokeColour colour, double jitter, double jitterInterval, double timeStep, bool drawRays);

// The offsets are redrawn from a generator reseeded from a high-resolution clock. A capture wants
// the same pixels every time: from then on each reseed takes the next value counting from `seed`.
void UseFixedJitterSeed(std::uint64_t seed);
