#pragma once
// Glyph outlines from FreeType, flattened into shapes, for lettering that is filled, bevelled
// and transformed like any other shape.

#include <memory>
#include <string>

#include "tools/shapes/raster.h"

namespace pictures {

using namespace shapes;

class Font {
 public:
  explicit Font(const std::string& path);  // throws std::runtime_error
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Outline of one line of text in font units with y downward: the baseline is y = 0 and the
  // pen starts at x = 0. `tracking` adds that many font units between letters.
  Shape Text(const std::string& text, double tracking = 0) const;
  Shape Glyph(char letter) const;
  double Advance(char letter) const;
  double CapHeight() const;  // the height of "H"

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Places a shape so that its bounds fill the box (left, top, width, height) exactly.
Shape FitInto(const Shape& shape, double left, double top, double width, double height);

}  // namespace pictures
