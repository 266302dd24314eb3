/*
 * Lays pictures out in a grid on one RGB buffer and writes a label under each. The constructor
 * sizes the sheet and fills it with the background; Place then works out a whole-number scale,
 * copies the picture centred into its cell and stamps the label from a built-in bitmap font. Place
 * draws straight into the shared buffer and clears nothing, so a second picture in the same cell
 * leaves the uncovered parts of the first.
 */
#include "tools/common/contact_sheet.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr int kMargin = 8;
constexpr int kLabelHeight = 24;
constexpr int kGlyphScale = 2;
constexpr int kMaxZoom = 4;
constexpr std::uint8_t kBackground = 24, kInk = 235;

// A 5 x 7 font for labels: each glyph is seven rows of five bits, the leftmost bit first.
struct Glyph {
  char Character;
  const char* Rows[7];
};

// Letters are listed as capitals only, because FindGlyph raises its argument before the search.
// Each row needs five characters, as Place reads indices 0 to 4.
constexpr Glyph kFont[] = {
    {'0', {"01110", "10001", "10011", "10101", "11001", "10001", "01110"}},
    {'1', {"00100", "01100", "00100", "00100", "00100", "00100", "01110"}},
    {'2', {"01110", "10001", "00001", "00010", "00100", "01000", "11111"}},
    {'3', {"11110", "00001", "00001", "01110", "00001", "00001", "11110"}},
    {'4', {"00010", "00110", "01010", "10010", "11111", "00010", "00010"}},
    {'5', {"11111", "10000", "11110", "00001", "00001", "10001", "01110"}},
    {'6', {"00110", "01000", "10000", "11110", "10001", "10001", "01110"}},
    {'7', {"11111", "00001", "00010", "00100", "01000", "01000", "01000"}},
    {'8', {"01110", "10001", "10001", "01110", "10001", "10001", "01110"}},
    {'9', {"01110", "10001", "10001", "01111", "00001", "00010", "01100"}},
    {'A', {"01110", "10001", "10001", "11111", "10001", "10001", "10001"}},
    {'B', {"11110", "10001", "10001", "11110", "10001", "10001", "11110"}},
    {'C', {"01110", "10001", "10000", "10000", "10000", "10001", "01110"}},
    {'D', {"11110", "10001", "10001", "10001", "10001", "10001", "11110"}},
    {'E', {"11111", "10000", "10000", "11110", "10000", "10000", "11111"}},
    {'F', {"11111", "10000", "10000", "11110", "10000", "10000", "10000"}},
    {'G', {"01110", "10001", "10000", "10111", "10001", "10001", "01111"}},
    {'H', {"10001", "10001", "10001", "11111", "10001", "10001", "10001"}},
    {'I', {"01110", "00100", "00100", "00100", "00100", "00100", "01110"}},
    {'J', {"00111", "00010", "00010", "00010", "00010", "10010", "01100"}},
    {'K', {"10001", "10010", "10100", "11000", "10100", "10010", "10001"}},
    {'L', {"10000", "10000", "10000", "10000", "10000", "10000", "11111"}},
    {'M', {"10001", "11011", "10101", "10101", "10001", "10001", "10001"}},
    {'N', {"10001", "11001", "10101", "10011", "10001", "10001", "10001"}},
    {'O', {"01110", "10001", "10001", "10001", "10001", "10001", "01110"}},
    {'P', {"11110", "10001", "10001", "11110", "10000", "10000", "10000"}},
    {'Q', {"01110", "10001", "10001", "10001", "10101", "10010", "01101"}},
    {'R', {"11110", "10001", "10001", "11110", "10100", "10010", "10001"}},
    {'S', {"01111", "10000", "10000", "01110", "00001", "00001", "11110"}},
    {'T', {"11111", "00100", "00100", "00100", "00100", "00100", "00100"}},
    {'U', {"10001", "10001", "10001", "10001", "10001", "10001", "01110"}},
    {'V', {"10001", "10001", "10001", "10001", "10001", "01010", "00100"}},
    {'W', {"10001", "10001", "10001", "10101", "10101", "10101", "01010"}},
    {'X', {"10001", "10001", "01010", "00100", "01010", "10001", "10001"}},
    {'Y', {"10001", "10001", "01010", "00100", "00100", "00100", "00100"}},
    {'Z', {"11111", "00001", "00010", "00100", "01000", "10000", "11111"}},
    {'-', {"00000", "00000", "00000", "11111", "00000", "00000", "00000"}},
    {'.', {"00000", "00000", "00000", "00000", "00000", "01100", "01100"}},
    {'_', {"00000", "00000", "00000", "00000", "00000", "00000", "11111"}},
    {' ', {"00000", "00000", "00000", "00000", "00000", "00000", "00000"}},
};

const Glyph* FindGlyph(char c) {
  // toupper is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Glyph& g : kFont)
    if (g.Character == upper) return &g;
  return nullptr;
}

}  // namespace

// Each cell brings the margin on its right and below it, and one more margin opens the sheet: two
// columns of 12 give 2 * (12 + 8) + 8 = 48 pixels.
ContactSheet::ContactSheet(int columns, int rows, int cellWidth, int cellHeight)
    : columns_(columns),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight),
      width_(columns * (cellWidth + kMargin) + kMargin),
      height_(rows * (cellHeight + kLabelHeight + kMargin) + kMargin),
      pixels_(static_cast<std::size_t>(width_) * height_ * 3, kBackground) {}

// `index` must lie within the grid, both sides must be above zero because they are divisors, and
// `rgb` must hold width * height * 3 bytes; none of this is checked.
void ContactSheet::Place(int index, const std::vector<std::uint8_t>& rgb, int width, int height,
                         const std::string& label) {
  // The division rounds down, so source columns and rows that do not fill a whole square are left
  // out: 13 x 9 in a 12 x 9 cell is halved to 6 x 4, without its last column and row.
  int shrink = 1;
  while (width / shrink > cellWidth_ || height / shrink > cellHeight_) ++shrink;
  // A picture larger than the cell gives a quotient of 0, which the clamp lifts to 1, so shrinking
  // and enlarging never combine. A 6 x 4 picture in a 12 x 9 cell gives min(2, 2) = 2.
  const int zoom = std::clamp(std::min(cellWidth_ / width, cellHeight_ / height), 1, kMaxZoom);
  const int w = width / shrink * zoom, h = height / shrink * zoom;
  const int cellLeft = kMargin + (index % columns_) * (cellWidth_ + kMargin);
  const int cellTop = kMargin + (index / columns_) * (cellHeight_ + kLabelHeight + kMargin);
  // An odd remainder goes to the right or below: 5 rows in a cell of 9 start at row 2 if drawn at
  // their own size.
  const int left = cellLeft + (cellWidth_ - w) / 2, top = cellTop + (cellHeight_ - h) / 2;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Finds the top left corner of the source square for this pixel. With shrink 3, x = 1 reads
      // columns 3 to 5; with zoom 2, x = 0 and x = 1 both read column 0.
      const int sourceX = x / zoom * shrink, sourceY = y / zoom * shrink;
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = 0; dy < shrink; ++dy)
          for (int dx = 0; dx < shrink; ++dx)
            sum += rgb[((static_cast<std::size_t>(sourceY) + dy) * width + sourceX + dx) * 3 + c];
        pixels_[((static_cast<std::size_t>(top) + y) * width_ + left + x) * 3 + c] =
            static_cast<std::uint8_t>(sum / (shrink * shrink));
      }
    }
  }
  int penX = cellLeft;
  // The glyphs are 14 pixels tall in a line of 24, which leaves 5 above and below.
  const int penY = cellTop + cellHeight_ + (kLabelHeight - 7 * kGlyphScale) / 2;
  for (char c : label) {
    const Glyph* glyph = FindGlyph(c);
    // The space has to stay in the font, since this second result is used without a test.
    if (!glyph) glyph = FindGlyph(' ');
    for (int gy = 0; gy < 7; ++gy)
      for (int gx = 0; gx < 5; ++gx)
        if (glyph->Rows[gy][gx] == '1')
          for (int sy = 0; sy < kGlyphScale; ++sy)
            for (int sx = 0; sx < kGlyphScale; ++sx) {
              const int px = penX + gx * kGlyphScale + sx, py = penY + gy * kGlyphScale + sy;
              // Only the sheet's edge cuts a label, so one wider than its cell runs on under the
              // next. Without the test on px it would wrap to the left edge a row lower.
              if (px < width_ && py < height_)
                std::memset(&pixels_[(static_cast<std::size_t>(py) * width_ + px) * 3], kInk, 3);
            }
    // Five dots and one of spacing, 12 pixels a character.
    penX += 6 * kGlyphScale;
  }
}
