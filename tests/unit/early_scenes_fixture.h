#pragma once
// Helpers for the tests of the creak, door and figure scenes: a line animation whose frames can be
// told apart in the recorded calls, and the frames the recording shows were drawn.
#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "assets/stroke_animation.h"
#include "tests/support/recording_gl.h"
#include "tests/support/stroke_fixture.h"

namespace early_scenes {

constexpr int kGrid = 256;
constexpr int kFrameSpacing = 40;  // far wider than the jitter, which stays within 2 grid units

inline int FramePointX(int frame) { return 20 + kFrameSpacing * frame; }

// Frame k holds a single point at (20 + 40k, 128) on a 256 x 256 grid.
inline PunktRita OnePointPerFrame(int frames) {
  std::vector<std::int32_t> items;
  for (int k = 0; k < frames; ++k) items.insert(items.end(), {FramePointX(k), 128, -1});
  items.push_back(-1);
  return StrokeAnimation(kGrid, kGrid, items);
}

struct DrawnStrip {
  int Frame;
  double Alpha;  // of the colour set just before the strip
};

// One entry per recorded line strip, drawn with scale 4: which frame it came from.
inline std::vector<DrawnStrip> DrawnStrips() {
  std::vector<DrawnStrip> strips;
  const std::vector<GlCall>& calls = recording_gl::Calls();
  for (std::size_t i = 1; i + 1 < calls.size(); ++i) {
    if (calls[i].Name != "glBegin" || calls[i][0] != GL_LINE_STRIP) continue;
    const double gridX = calls[i + 1][0] / 4 * kGrid + kGrid / 2;
    const int frame = static_cast<int>(std::lround((gridX - FramePointX(0)) / kFrameSpacing));
    strips.push_back({frame, calls[i - 1][3]});
  }
  return strips;
}

inline std::vector<int> DrawnFrames() {
  std::vector<int> frames;
  for (const DrawnStrip& s : DrawnStrips()) frames.push_back(s.Frame);
  return frames;
}

inline double NextBelow(double t) { return std::nextafter(t, -std::numeric_limits<double>::infinity()); }
inline double NextAbove(double t) { return std::nextafter(t, std::numeric_limits<double>::infinity()); }

}  // namespace early_scenes
