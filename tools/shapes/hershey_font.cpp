/*
 * Reads .jhf text into glyphs and lays glyphs out as strokes along a line. Loading joins each
 * wrapped record into one string of coordinate characters, parses it and stores the result in file
 * order. That order is the only link between glyphs and characters, since the id column is
 * skipped, so lookup is an offset from the space character. Text layout goes through the same
 * lookup and therefore throws on the same characters.
 */
#include "tools/shapes/hershey_font.h"

#include <fstream>
#include <stdexcept>

namespace shapes {

namespace {

constexpr char kOrigin = 'R';

// A glyph record is a 5-column id, a 3-column vertex count and then coordinate pairs; long
// records may wrap onto the next lines.
bool ReadRecord(std::istream& in, std::string& record) {
  std::string line;
  if (!std::getline(in, line)) return false;
  if (line.size() < 8) throw std::runtime_error("short Hershey record");
  // The count includes the margin pair: a count of 9 asks for 18 characters after the header, over
  // however many lines they wrap.
  const int pairs = std::stoi(line.substr(5, 3));
  record = line.substr(8);
  while (static_cast<int>(record.size()) < 2 * pairs && std::getline(in, line)) record += line;
  if (static_cast<int>(record.size()) < 2 * pairs) throw std::runtime_error("truncated Hershey record");
  record.resize(2 * pairs);
  return true;
}

Glyph ParseGlyph(const std::string& record) {
  Glyph glyph;
  glyph.left = record[0] - kOrigin;
  glyph.right = record[1] - kOrigin;
  Polyline current;
  for (size_t i = 2; i + 1 < record.size(); i += 2) {
    // This pair lifts the pen. It has to be caught before decoding, or it would become a point at
    // x = -50.
    if (record[i] == ' ' && record[i + 1] == 'R') {
      if (!current.empty()) glyph.strokes.push_back(current);
      current.clear();
      continue;
    }
    current.push_back({static_cast<double>(record[i] - kOrigin), static_cast<double>(record[i + 1] - kOrigin)});
  }
  if (!current.empty()) glyph.strokes.push_back(current);
  return glyph;
}

}  // namespace

const Glyph& HersheyFont::Get(char c) const {
  const int index = static_cast<unsigned char>(c) - ' ';
  if (index < 0 || index >= static_cast<int>(glyphs.size())) throw std::runtime_error("glyph not in font");
  return glyphs[static_cast<size_t>(index)];
}

HersheyFont LoadHersheyFont(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open font " + path);
  HersheyFont font;
  std::string record;
  while (ReadRecord(in, record)) font.glyphs.push_back(ParseGlyph(record));
  if (font.glyphs.size() < 95) throw std::runtime_error("incomplete font " + path);
  return font;
}

std::vector<Polyline> HersheyText(const HersheyFont& font, const std::string& text) {
  std::vector<Polyline> strokes;
  double pen = 0;
  for (char c : text) {
    const Glyph& glyph = font.Get(c);
    for (const Polyline& stroke : glyph.strokes) {
      Polyline& placed = strokes.emplace_back();
      for (const Point& p : stroke) placed.push_back({p.x + (pen - glyph.left), p.y});
    }
    // Advances by the box width, not the ink: margins 'J' and 'Z' are -8 and 8, so the pen moves
    // 16.
    pen += glyph.right - glyph.left;
  }
  return strokes;
}

}  // namespace shapes
