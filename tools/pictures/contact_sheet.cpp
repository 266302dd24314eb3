/*
 * Lays the given pictures out in rows of four on one dark sheet, in entry order. ContactSheet
 * sizes the sheet from the entry count, and for each entry has Place shrink, centre and blend the
 * picture, then paints the label beneath. Both write straight into the same sheet, in its pixel
 * coordinates.
 */
#include "tools/pictures/contact_sheet.h"

#include <algorithm>
#include <cmath>

#include "tools/pictures/font.h"
#include "tools/pictures/fonts.h"
#include "tools/pictures/raster.h"

namespace pictures {
namespace {

constexpr int kTile = 300, kLabel = 26, kGap = 14, kColumns = 4;

// Transparent pictures are shown over a checkerboard so their alpha is visible.
Colour Checker(int x, int y) { return ((x / 8 + y / 8) % 2) ? Hex(0x9A9A9A) : Hex(0x6E6E6E); }

void Place(Image& sheet, const Image& picture, int left, int top) {
  // The cap of 1.0 means pictures are only shrunk: 625x500 gets 0.48 and becomes 300x240, centred
  // with 30 pixels above and below.
  const double scale = std::min(1.0, std::min(double(kTile) / picture.width, double(kTile) / picture.height));
  const int w = std::max(1, int(std::lround(picture.width * scale)));
  const int h = std::max(1, int(std::lround(picture.height * scale)));
  // Tiny icons are enlarged with square pixels so they stay readable.
  const int zoom = picture.width <= 32 ? 4 : 1;
  const Image small = zoom > 1 ? picture : Resize(picture, w, h);
  const int sw = small.width * zoom, sh = small.height * zoom;
  const int x0 = left + (kTile - sw) / 2, y0 = top + (kTile - sh) / 2;
  for (int y = 0; y < sh; ++y) {
    for (int x = 0; x < sw; ++x) {
      const Colour c = small.at(x / zoom, y / zoom);
      sheet.at(x0 + x, y0 + y) = Mix(Checker(x, y), c, c.a);
    }
  }
}

}  // namespace

Image ContactSheet(const std::vector<SheetEntry>& entries) {
  // Rounds up: 5 entries give 8 / 4 = 2 rows, and none give 0.
  const int rows = int(entries.size() + kColumns - 1) / kColumns;
  const int width = kColumns * (kTile + kGap) + kGap;
  const int height = rows * (kTile + kLabel + kGap) + kGap;
  Image sheet(width, height, Hex(0x202428));
  const Font font(kSansBold);
  for (size_t i = 0; i < entries.size(); ++i) {
    const int left = kGap + int(i % kColumns) * (kTile + kGap);
    const int top = kGap + int(i / kColumns) * (kTile + kLabel + kGap);
    Place(sheet, entries[i].image, left, top);
    const double scale = 13.0 / font.CapHeight();
    // Scaling comes before moving, so the offsets are sheet pixels; the baseline sits 18 into the
    // 26-pixel label band.
    const Shape label = Transform(font.Text(entries[i].label),
                                  Affine::Scale(scale, scale).Then(Affine::Translate(left + 2, top + kTile + 18)));
    Paint(sheet, Rasterise(label, width, height), Hex(0xE8E8E8));
  }
  return sheet;
}

}  // namespace pictures
