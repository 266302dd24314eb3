#pragma once
// Single-stroke lettering from Debian's Hershey fonts (hershey-fonts-data), as polylines in
// font units with y downward and the pen starting at x = 0.

#include <string>
#include <vector>

#include "tools/pictures/raster.h"

namespace pictures {

inline constexpr const char* kHersheyScript = "/usr/share/hershey-fonts/scripts.jhf";
inline constexpr const char* kHersheyRoman = "/usr/share/hershey-fonts/futural.jhf";

// Strokes of the text, in drawing order; throws std::runtime_error when the font is missing.
std::vector<Polyline> HersheyText(const std::string& fontPath, const std::string& text);

}  // namespace pictures
