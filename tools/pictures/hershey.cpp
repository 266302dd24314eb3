#include "tools/pictures/hershey.h"

#include <fstream>
#include <stdexcept>

namespace pictures {
namespace {

struct Glyph {
  int left = 0, right = 0;
  std::vector<Polyline> strokes;
};

// One glyph per line: a 5-digit id, a 3-digit count of coordinate pairs, then the pairs as
// letters offset from 'R'; the first pair holds the side bearings and " R" lifts the pen.
Glyph ParseGlyph(const std::string& line) {
  Glyph glyph;
  const int pairs = std::stoi(line.substr(5, 3));
  const std::string data = line.substr(8);
  glyph.left = data[0] - 'R';
  glyph.right = data[1] - 'R';
  glyph.strokes.emplace_back();
  for (int i = 1; i < pairs && size_t(2 * i + 1) < data.size(); ++i) {
    const char cx = data[2 * i], cy = data[2 * i + 1];
    if (cx == ' ' && cy == 'R') {
      glyph.strokes.emplace_back();
      continue;
    }
    glyph.strokes.back().push_back({double(cx - 'R'), double(cy - 'R')});
  }
  return glyph;
}

}  // namespace

std::vector<Polyline> HersheyText(const std::string& fontPath, const std::string& text) {
  std::ifstream file(fontPath);
  if (!file) throw std::runtime_error("cannot read " + fontPath);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  std::vector<Polyline> strokes;
  double pen = 0;
  for (char c : text) {
    const size_t index = size_t(static_cast<unsigned char>(c)) - 32;
    if (index >= lines.size()) throw std::runtime_error("no Hershey glyph for a character");
    const Glyph glyph = ParseGlyph(lines[index]);
    for (const Polyline& stroke : glyph.strokes) {
      if (stroke.empty()) continue;
      strokes.push_back(Transform(stroke, Affine::Translate(pen - glyph.left, 0)));
    }
    pen += glyph.right - glyph.left;
  }
  return strokes;
}

}  // namespace pictures
