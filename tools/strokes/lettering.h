// Lays out lines of Hershey lettering on the grid as a hand would write them: left to right,
// line after line, each letter a little off in size, angle and height.
#pragma once

#include <string>
#include <vector>

#include "tools/common/seeded_random.h"
#include "tools/shapes/hershey_font.h"
#include "tools/strokes/polyline.h"

namespace strokes {

// What the pen did just before a stroke; the writing schedule pauses longer for the later kinds.
enum class PenLift { First, InLetter, NextLetter, NextWord, NextLine };

struct PenStroke {
  Polyline points;
  PenLift lift = PenLift::InLetter;
};

struct TextLine {
  std::string text;
  double centreX = 0.0;
  double baseline = 0.0;  // grid y of the baseline (y down)
  double capHeight = 0.0;
  bool underline = false;  // a pen line under the text, drawn after it
};

struct HandStyle {
  double slant = 0.0;         // x shift per unit of height above the baseline
  double tracking = 0.0;      // extra grid units between letters
  double wordSpace = 1.0;     // scale of the space glyph's advance
  double letterTilt = 0.0;    // radians, uniform range per letter
  double letterScale = 0.0;   // relative size, uniform range per letter
  double letterLift = 0.0;    // grid units up or down, per letter
  double baselineWave = 0.0;  // grid units, slow wave along each line
  double lineTilt = 0.0;      // slope range per line
};

std::vector<PenStroke> WriteLines(const shapes::HersheyFont& font, const std::vector<TextLine>& lines,
                                  const HandStyle& hand, SeededRandom& rng);

// Advance of a line of text in grid units, before any hand variation.
double LineWidth(const shapes::HersheyFont& font, const std::string& text, double capHeight, const HandStyle& hand);

}  // namespace strokes
