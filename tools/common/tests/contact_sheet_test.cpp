/*
 * Checks the scaling, placing and labelling of ContactSheet by reading single pixels back from the
 * finished sheet. The pictures are ramps whose colours hold their own coordinates, so a pixel
 * shows which part of the source it came from. The layout constants repeat those private to
 * contact_sheet.cpp and must change along with them.
 */
#include "tools/common/contact_sheet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kMargin = 8, kLabelHeight = 24;
constexpr std::uint8_t kBackground = 24, kInk = 235;

// Each pixel's red is its x, green its y, blue 7.
std::vector<std::uint8_t> Ramp(int width, int height) {
  // The coordinates are stored in bytes, so sides over 256 would wrap.
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) rgb.insert(rgb.end(), {std::uint8_t(x), std::uint8_t(y), 7});
  return rgb;
}

std::vector<int> Pixel(const ContactSheet& sheet, int x, int y) {
  const std::uint8_t* p = &sheet.Pixels()[(static_cast<std::size_t>(y) * sheet.Width() + x) * 3];
  return {p[0], p[1], p[2]};
}

TEST(ContactSheet, ShrinksOrEnlargesByWholeFactorsAndCentresInTheCell) {
  struct Case {
    const char* Name;
    int Width, Height;  // of the picture, placed in a 12 x 9 cell
    int Left, Top;      // where its first pixel lands in the cell
    int Step;           // cell pixels per picture pixel (negative: picture pixels per cell pixel)
  };
  const Case cases[] = {
      {"three times the cell: a third, filling it", 36, 27, 0, 0, -3},
      {"a little larger: halved, centred", 13, 9, 3, 2, -2},
      {"fits once: as it is, centred", 10, 5, 1, 2, 1},
      {"a quarter of the cell: doubled", 6, 4, 0, 0, 2},
      {"tiny: enlarged four times at most", 2, 2, 2, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The picture goes into the second of two cells, which tests the column offset too and leaves
    // the first cell to be checked for stray pixels.
    ContactSheet sheet(2, 1, 12, 9);
    ASSERT_EQ(sheet.Width(), 2 * (12 + kMargin) + kMargin);
    ASSERT_EQ(sheet.Height(), 9 + kLabelHeight + 2 * kMargin);
    sheet.Place(1, Ramp(c.Width, c.Height), c.Width, c.Height, "");
    const int left = kMargin + 12 + kMargin + c.Left, top = kMargin + c.Top;
    if (c.Step < 0) {
      // The mean of the first square: its x and y run 0 .. -Step - 1.
      const int mean = (-c.Step - 1) / 2;
      EXPECT_EQ(Pixel(sheet, left, top), (std::vector<int>{mean, mean, 7}));
      // The next square starts a step further on: at -3 the first covers 0 to 2 with mean 1, the
      // second 3 to 5 with mean 4. At -2 the mean 0.5 rounds down to 0, here as in Place.
      EXPECT_EQ(Pixel(sheet, left + 1, top + 1), (std::vector<int>{mean - c.Step, mean - c.Step, 7}));
    } else {
      // Looks at both sides of the border between two enlarged pixels: at step 4, offset 3 still
      // shows source pixel 0 and offset 4 shows pixel 1.
      EXPECT_EQ(Pixel(sheet, left + c.Step - 1, top + c.Step - 1), (std::vector<int>{0, 0, 7}));
      EXPECT_EQ(Pixel(sheet, left + c.Step, top + c.Step), (std::vector<int>{1, 1, 7}));
    }
    EXPECT_EQ(Pixel(sheet, left - 1, top), std::vector<int>(3, kBackground)) << "left of the picture";
    EXPECT_EQ(Pixel(sheet, kMargin, kMargin), std::vector<int>(3, kBackground)) << "the first cell stays empty";
  }
}

TEST(ContactSheet, WritesTheLabelUnderItsCellInCapitals) {
  ContactSheet lower(1, 1, 40, 10), upper(1, 1, 40, 10), unknown(1, 1, 40, 10);
  lower.Place(0, Ramp(40, 10), 40, 10, "door");
  upper.Place(0, Ramp(40, 10), 40, 10, "DOOR");
  unknown.Place(0, Ramp(40, 10), 40, 10, "#");
  EXPECT_EQ(lower.Pixels(), upper.Pixels());
  int ink = 0, blank = 0;
  // Scans only the label strip, which starts below the 10 rows of the cell, so the picture's own
  // pixels are not counted.
  for (int y = kMargin + 10; y < kMargin + 10 + kLabelHeight; ++y)
    for (int x = 0; x < upper.Width(); ++x) {
      ink += Pixel(upper, x, y) == std::vector<int>(3, kInk);
      blank += Pixel(unknown, x, y) != std::vector<int>(3, kBackground);
    }
  // A loose bound: each dot covers 2 x 2 pixels, so forty dots already make 160.
  EXPECT_GT(ink, 4 * 10) << "four letters of at least ten dots";
  EXPECT_EQ(blank, 0);
}

}  // namespace
