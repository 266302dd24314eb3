// Reader for Hershey stroke fonts in the .jhf text format (Debian's hershey-fonts-data).
#pragma once

#include <string>
#include <vector>

#include "tools/strokes/polyline.h"

namespace strokes {

// One glyph in font units: x to the right, y down, the baseline at y = 9 and capitals 21 tall.
struct Glyph {
  double left = 0.0;   // start of the advance box
  double right = 0.0;  // end of the advance box
  std::vector<Polyline> strokes;
};

struct HersheyFont {
  std::vector<Glyph> glyphs;  // printable ASCII, from ' ' on
  const Glyph& Get(char c) const;
};

// Debian's hershey-fonts-data: the simplex roman the show's lettering starts from.
constexpr char kSimplexRomanPath[] = "/usr/share/hershey-fonts/futural.jhf";

constexpr double kHersheyBaseline = 9.0;
constexpr double kHersheyCapHeight = 21.0;

// Throws when the file is missing or malformed.
HersheyFont LoadHersheyFont(const std::string& path);

}  // namespace strokes
