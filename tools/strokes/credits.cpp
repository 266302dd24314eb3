#include "tools/strokes/credits.h"

#include "tools/strokes/ink.h"
#include "tools/strokes/lettering.h"
#include "tools/strokes/stroke_count.h"

namespace strokes {

namespace {

constexpr int kGrid = 256;
constexpr uint64_t kSeed = 0x637265646974ull;

const HandStyle kHand{.slant = 0.12,
                      .tracking = 1.0,
                      .wordSpace = 0.8,
                      .letterTilt = 0.05,
                      .letterScale = 0.05,
                      .letterLift = 0.8,
                      .baselineWave = 1.0,
                      .lineTilt = 0.025};

// Each role small, its handle large beneath it.
std::vector<TextLine> PageLines() {
  const double role = 10.0, handle = 19.0;
  return {{"CREDITS", 128.0, 42.0, 21.0},  {"CODE", 100.0, 80.0, role},  {"KLAFS", 136.0, 106.0, handle},
          {"GRAPHICS", 100.0, 138.0, role}, {"VIMSA", 136.0, 164.0, handle}, {"MUSIC", 100.0, 196.0, role},
          {"BRUMBAS", 136.0, 222.0, handle}};
}

}  // namespace

StrokeAnimation MakeCredits(const HersheyFont& font) {
  Rng rng(kSeed);
  std::vector<PenStroke> strokes = WriteLines(font, PageLines(), kHand, rng);
  // Words are two per point and one per break: an odd number of strokes fills them exactly.
  const int strokeCount = static_cast<int>(strokes.size()) | 1;
  AdjustStrokeCount(strokes, strokeCount);
  const int points = (kCreditsWords - (strokeCount - 1)) / 2;
  return {kGrid, kGrid, 2.0, {InkOnGrid(strokes, points, InkStyle{}, kGrid, rng)}};
}

}  // namespace strokes
