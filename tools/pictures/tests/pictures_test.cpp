// Checks the committed pictures: each has the size, format and the few pixels the show relies on.
// (That the generator still makes them byte for byte is the test pictures_regenerate.)
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/icon_file.h"
#include "tools/common/png_io.h"

namespace pictures {
namespace {

const std::string kResources = std::string(TROV_SOURCE_DIR) + "/resources/";

// A file that cannot be opened gives an empty vector, not an exception.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Plain ints, so that failure messages print numbers where uint8_t would print characters.
struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

// Colour type 6 is RGBA; anything else is read as RGB with alpha 255. Samples are taken as one
// byte each, row by row without padding: in a 512-wide RGB picture, pixel (2, 1) starts at (512 +
// 2) * 3 = 1542. The caller keeps x and y inside the picture.
Rgba PixelAt(const PngData& png, int x, int y) {
  const int channels = png.colourType == 6 ? 4 : 3;
  const uint8_t* p = png.samples.data() + (size_t(y) * png.width + x) * channels;
  return {p[0], p[1], p[2], channels == 4 ? p[3] : 255};
}

// Has to sit in the namespace of Rgba, where GoogleTest finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Rgba& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

struct Facts {
  const char* file;
  int width, height, colourType;
};

// In PNG, colour type 2 is RGB and 6 is RGBA.
TEST(Pictures, SizesAndFormatsAreWhatTheShowLoads) {
  const Facts table[] = {
      {"pole.png", 1024, 1024, 2}, {"logo.png", 512, 512, 6},          {"wild_logo.png", 1024, 1024, 6},
      {"title.png", 512, 512, 2},  {"title_blurred.png", 512, 512, 2}, {"door.png", 512, 512, 2},
      {"figure.png", 512, 512, 2}, {"dialog.png", 625, 500, 2},
  };
  for (const Facts& f : table) {
    const PngData png = ReadPng(kResources + f.file);
    EXPECT_EQ(png.width, f.width) << f.file;
    EXPECT_EQ(png.height, f.height) << f.file;
    EXPECT_EQ(png.colourType, f.colourType) << f.file;
    EXPECT_EQ(png.bitDepth, 8) << f.file;
  }
}

TEST(Pictures, WildLogoIsOpaqueWithWhiteCorners) {
  const PngData png = ReadPng(kResources + "wild_logo.png");
  for (int y = 0; y < png.height; ++y) {
    // ASSERT stops at the first bad pixel; EXPECT could report over a million failures here.
    for (int x = 0; x < png.width; ++x) ASSERT_EQ(PixelAt(png, x, y).a, 255) << x << ", " << y;
  }
  const Rgba white{255, 255, 255, 255};
  for (auto [x, y] : {std::pair{0, 0}, {1023, 0}, {0, 1023}, {1023, 1023}}) EXPECT_EQ(PixelAt(png, x, y), white);
}

TEST(Pictures, LogoStandsOnATransparentBackground) {
  const PngData png = ReadPng(kResources + "logo.png");
  int opaque = 0;
  for (int y = 0; y < png.height; ++y) {
    for (int x = 0; x < png.width; ++x) {
      const int a = PixelAt(png, x, y).a;
      // Counts only full alpha, so soft edges add nothing; the total must exceed 512 * 512 / 5 =
      // 52428.
      opaque += a == 255;
      // The generator's letter boxes start at x = 48 and their shadow ends at 48 + 400 + 34 = 482,
      // well short of the right margin at 504.
      if (x < 8 || x >= png.width - 8) {
        ASSERT_EQ(a, 0) << x << ", " << y;
      }
    }
  }
  // The lettering covers a fair part of the strip, so it reads when squeezed.
  EXPECT_GT(opaque, png.width * png.height / 5);
}

TEST(Pictures, PoleBackgroundIsTheSceneBlueAtEveryEdge) {
  const PngData png = ReadPng(kResources + "pole.png");
  // The same value as kBackground in pole_picture.cpp; the two have to change together.
  const Rgba blue{0x00, 0x38, 0x5F, 255};
  // Samples every seventh row of the left and right columns. The picture is square, so its width
  // also bounds the rows.
  for (int i = 0; i < png.width; i += 7) {
    EXPECT_EQ(PixelAt(png, 0, i), blue);
    EXPECT_EQ(PixelAt(png, png.width - 1, i), blue);
  }
}

TEST(Pictures, DialogKeepsTheControlsOnPlainWhite) {
  const PngData png = ReadPng(kResources + "dialog.png");
  // In picture pixels, with right and bottom exclusive: left 113 and width 75 cover x = 113 to
  // 187.
  struct Box {
    int left, top, width, height;
  };
  // Label, combo box, check boxes, buttons.
  const Box controls[] = {{112, 195, 54, 13},  {184, 192, 201, 21}, {184, 219, 121, 17},
                          {184, 242, 121, 17}, {113, 288, 75, 25},  {286, 288, 75, 25}};
  const Rgba white{255, 255, 255, 255};
  for (const Box& b : controls) {
    for (int y = b.top; y < b.top + b.height; ++y) {
      for (int x = b.left; x < b.left + b.width; ++x) ASSERT_EQ(PixelAt(png, x, y), white) << x << ", " << y;
    }
  }
  EXPECT_EQ(PixelAt(png, 20, 300), (Rgba{0xF0, 0x7A, 0x1E, 255})) << "the orange field";
}

// Read as the show reads it.
TEST(Pictures, IconHoldsA32And16PixelPng) {
  const std::vector<uint8_t> ico = ReadFile(kResources + "icon.ico");
  const std::vector<IconFileImage> images = ReadIconFile(ico);
  // ASSERT, because the loop below indexes both images.
  ASSERT_EQ(images.size(), 2u);
  // In the order IconFile writes them, the larger first.
  const unsigned sizes[] = {32, 16};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(images[i].Width, sizes[i]);
    EXPECT_EQ(images[i].Height, sizes[i]);
    // The size is stored twice, in the icon's directory and in the PNG itself, so both are
    // checked.
    const PngData image = DecodePng({images[i].Bytes.begin(), images[i].Bytes.end()});
    EXPECT_EQ(image.width, int(sizes[i]));
    EXPECT_EQ(image.height, int(sizes[i]));
    EXPECT_EQ(image.colourType, 6);
  }
}

}  // namespace
}  // namespace pictures
