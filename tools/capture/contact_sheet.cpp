/*
 * Builds one large RGB picture out of many frames, each shrunk and labelled in its own cell of a
 * grid. The constructor fixes the cell and sheet sizes and fills the background, Place draws one
 * frame and its label into the shared pixel buffer, and Write hands that buffer to WriteRgbPng.
 * Cells do not depend on each other, so frames may be placed in any order before writing.
 */
#include "tools/capture/contact_sheet.h"

#include <cctype>
#include <cstring>

#include "tools/capture/frame_writer.h"

namespace {

constexpr int kMargin = 8;
constexpr int kLabelHeight = 24;
constexpr int kGlyphScale = 2;

// A 5 x 7 font for labels: each glyph is seven rows of five bits, the leftmost bit first.
struct Glyph {
  char Character;
  // Place indexes these strings directly, so each must have at least five characters.
  const char* Rows[7];
};

// J, Q, V, X and Z have no glyph and come out as blanks in a label. The space must stay in the
// table, since Place falls back on it.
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
    {'K', {"10001", "10010", "10100", "11000", "10100", "10010", "10001"}},
    {'L', {"10000", "10000", "10000", "10000", "10000", "10000", "11111"}},
    {'M', {"10001", "11011", "10101", "10101", "10001", "10001", "10001"}},
    {'N', {"10001", "11001", "10101", "10011", "10001", "10001", "10001"}},
    {'O', {"01110", "10001", "10001", "10001", "10001", "10001", "01110"}},
    {'P', {"11110", "10001", "10001", "11110", "10000", "10000", "10000"}},
    {'R', {"11110", "10001", "10001", "11110", "10100", "10010", "10001"}},
    {'S', {"01111", "10000", "10000", "01110", "00001", "00001", "11110"}},
    {'T', {"11111", "00100", "00100", "00100", "00100", "00100", "00100"}},
    {'U', {"10001", "10001", "10001", "10001", "10001", "10001", "01110"}},
    {'W', {"10001", "10001", "10001", "10101", "10101", "10101", "01010"}},
    {'Y', {"10001", "10001", "01010", "00100", "00100", "00100", "00100"}},
    {'-', {"00000", "00000", "00000", "11111", "00000", "00000", "00000"}},
    {'.', {"00000", "00000", "00000", "00000", "00000", "01100", "01100"}},
    {' ', {"00000", "00000", "00000", "00000", "00000", "00000", "00000"}},
};

const Glyph* FindGlyph(char c) {
  // Small letters are drawn as capitals, so "ms" appears as "MS". The cast matters because toupper
  // is undefined for negative char values.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Glyph& g : kFont)
    if (g.Character == upper) return &g;
  return nullptr;
}

}  // namespace

ContactSheet::ContactSheet(int columns, int rows, int frameWidth, int frameHeight, int shrink)
    : columns_(columns), rows_(rows), frameWidth_(frameWidth), frameHeight_(frameHeight), shrink_(shrink) {
  // Each cell carries its margin on the right and below, and the sheet adds one more on the left
  // and at the top. Frames of 800x600 shrunk by 4 make cells of 208x182, and 6 columns by 4 rows
  // of them a sheet of 1256x736. `shrink` must not be 0.
  cellWidth_ = frameWidth / shrink + kMargin;
  cellHeight_ = frameHeight / shrink + kLabelHeight + kMargin;
  width_ = columns * cellWidth_ + kMargin;
  height_ = rows * cellHeight_ + kMargin;
  // Dark grey in all three channels; a cell that gets no frame keeps it.
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * 3, 24);
}

// `rgb` holds a whole frame of three bytes a pixel with no padding between rows, and `index` must
// lie from 0 to below columns times rows. With 6 columns, index 7 lands in the second column of
// the second row.
void ContactSheet::Place(int index, const std::vector<std::uint8_t>& rgb, const std::string& label) {
  const int left = kMargin + (index % columns_) * cellWidth_;
  const int top = kMargin + (index / columns_) * cellHeight_;
  // Whole division: when `shrink_` does not divide the frame size, the leftover pixels at the
  // right and bottom are not used.
  const int w = frameWidth_ / shrink_, h = frameHeight_ / shrink_;
  // A box filter over shrink x shrink pixels.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = 0; dy < shrink_; ++dy)
          for (int dx = 0; dx < shrink_; ++dx)
            sum += rgb[((static_cast<std::size_t>(y) * shrink_ + dy) * frameWidth_ + x * shrink_ + dx) * 3 + c];
        // The mean of the block, rounded down.
        pixels_[((static_cast<std::size_t>(top) + y) * width_ + left + x) * 3 + c] =
            static_cast<std::uint8_t>(sum / (shrink_ * shrink_));
      }
    }
  }
  int penX = left;
  // Centres the text in its strip: glyphs are 14 pixels high, leaving 5 of the 24 above and below.
  const int penY = top + h + (kLabelHeight - 7 * kGlyphScale) / 2;
  for (char c : label) {
    const Glyph* glyph = FindGlyph(c);
    if (!glyph) glyph = FindGlyph(' ');
    for (int gy = 0; gy < 7; ++gy)
      for (int gx = 0; gx < 5; ++gx)
        if (glyph->Rows[gy][gx] == '1')
          for (int sy = 0; sy < kGlyphScale; ++sy)
            for (int sx = 0; sx < kGlyphScale; ++sx) {
              const int px = penX + gx * kGlyphScale + sx, py = penY + gy * kGlyphScale + sy;
              // Clips at the sheet's edges, not the cell's, so a long label runs on into the next
              // cell. The pen starts inside the sheet and moves right, so no lower bound is
              // needed.
              if (px < width_ && py < height_)
                std::memset(&pixels_[(static_cast<std::size_t>(py) * width_ + px) * 3], 235, 3);
            }
    // Five columns and one blank between letters, 12 pixels at this scale, so a cell 208 wide
    // holds 17 characters.
    penX += 6 * kGlyphScale;
  }
}

bool ContactSheet::Write(const std::string& path) const { return WriteRgbPng(path, width_, height_, pixels_); }
