#pragma once
// Single-stroke lettering from Hershey fonts in the .jhf text format (Debian's
// hershey-fonts-data), as polylines in font units.
#include <string>
#include <vector>

#include "tools/shapes/geometry.h"

namespace shapes {

// One glyph in font units: x to the right, y down, the baseline at y = 9 and capitals 21 tall.
struct Glyph {
  double left = 0.0;   // start of the advance box
  double right = 0.0;  // end of the advance box
  std::vector<Polyline> strokes;
};

struct HersheyFont {
  std::vector<Glyph> glyphs;       // printable ASCII, from ' ' on
  const Glyph& Get(char c) const;  // throws for a character the font lacks
};

constexpr char kSimplexRomanPath[] = "/usr/share/hershey-fonts/futural.jhf";
constexpr char kScriptPath[] = "/usr/share/hershey-fonts/scripts.jhf";

constexpr double kHersheyBaseline = 9.0;
constexpr double kHersheyCapHeight = 21.0;

// Throws when the file is missing or malformed.
HersheyFont LoadHersheyFont(const std::string& path);

// The strokes of one line of text in drawing order, the pen starting at x = 0.
std::vector<Polyline> HersheyText(const HersheyFont& font, const std::string& text);

}  // namespace shapes
