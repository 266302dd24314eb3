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
                      .lineTilt = 0.015};

// Each role small, its handle large beneath it.
std::vector<TextLine> PageLines() {
  const double role = 12.0, handle = 20.0;
  return {{"CREDITS", 128.0, 40.0, 21.0, true}, {"CODE", 108.0, 82.0, role},     {"KLAFS", 140.0, 108.0, handle},
          {"GRAPHICS", 108.0, 142.0, role},     {"VIMSA", 140.0, 168.0, handle}, {"MUSIC", 108.0, 202.0, role},
          {"BRUMBAS", 140.0, 228.0, handle}};
}

}  // namespace

StrokeAnimation MakeCredits(const shapes::HersheyFont& font) {
  SeededRandom rng(kSeed);
  std::vector<PenStroke> strokes = WriteLines(font, PageLines(), kHand, rng);
  // Words are two per point and one per break: an odd number of strokes fills them exactly.
  const int strokeCount = static_cast<int>(strokes.size()) | 1;
  AdjustStrokeCount(strokes, strokeCount);
  const int points = (kCreditsWords - (strokeCount - 1)) / 2;
  return {kGrid, kGrid, 2.0, {InkOnGrid(strokes, points, InkStyle{}, kGrid, rng)}};
}

}  // namespace strokes
