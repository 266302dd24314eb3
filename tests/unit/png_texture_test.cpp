/*
 * Checks how PNG data becomes a GL texture and what happens when it cannot. WritePng makes real
 * files through libpng, and DeclaredOnlyPng assembles by hand a file whose header promises far
 * more pixels than it carries. The loader's uploads go to the recording GL and its messages reach
 * g_boxes through an observer. Three outcomes are told apart: a texture and true; an unsupported
 * colour type, which gives true but no texture; and a failure, which gives false and one message.
 * In the last two the caller's variable must keep its value.
 */
#include "assets/png_texture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/recording_gl.h"

namespace {

struct Box {
  std::string Text, Caption;
};
// Kept at namespace scope because the observer is a plain function and has no other place to store
// what it sees.
std::vector<Box> g_boxes;
void Observe(const char* text, const char* caption, std::uint32_t) { g_boxes.push_back({text, caption}); }

// Writes a PNG of any colour type and depth; `rows` holds the samples as libpng expects them.
std::string WritePng(const std::string& name, int width, int height, int colourType, int bitDepth,
                     const std::vector<std::uint8_t>& rows) {
  // The name alone tells the files apart, so two tests using the same one would overwrite each
  // other's picture.
  const std::string path = (std::filesystem::temp_directory_path() / ("trov_png_" + name + ".png")).string();
  FILE* file = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, bitDepth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // A palette image must carry its colour table, and it has to be set before png_write_info, which
  // writes it out. Two entries are enough for the indices 0 and 1 used below.
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    png_color palette[2] = {{0, 0, 0}, {255, 0, 0}};
    png_set_PLTE(png, info, palette, 2);
  }
  png_write_info(png, info);
  // Taking the stride from the data avoids working out bytes per pixel for each type: 6 bytes over
  // 1 row for 16-bit RGB, 4096 over 64 rows for the palette. Height must not be zero and must
  // divide the size evenly.
  const std::size_t stride = rows.size() / height;
  for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(rows.data() + y * stride));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return path;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The checksum that PNG puts on each chunk. It must be right here, or libpng could reject the file
// for a bad chunk before its size came into question.
std::uint32_t Crc32(const std::vector<std::uint8_t>& data) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::uint8_t b : data) {
    crc ^= b;
    // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the polynomial
    // is applied only when the bit shifted out is 1.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// A PNG whose header declares width x height RGB pixels over four bytes of image data.
std::vector<std::uint8_t> DeclaredOnlyPng(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&bytes](const char* type, std::vector<std::uint8_t> data) {
    // The length is big-endian and counts the data alone, so it is written before the type is put
    // in front of the data.
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(data.size() >> shift));
    data.insert(data.begin(), type, type + 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    // The checksum covers the type as well as the data but not the length, so it is taken after
    // the insertion.
    const std::uint32_t crc = Crc32(data);
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(crc >> shift));
  };
  std::vector<std::uint8_t> header;
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<std::uint8_t>(v >> shift));
  // Bit depth, colour type, compression, filter and interlace: with the two sizes these make the
  // 13 bytes of the header chunk.
  header.insert(header.end(), {8, PNG_COLOR_TYPE_RGB, 0, 0, 0});
  chunk("IHDR", header);
  chunk("IDAT", {0x78, 0xDA, 0x63, 0x60, 0x60, 0x60, 0x00, 0x00, 0x00, 0x04, 0x00, 0x01});
  chunk("IEND", {});
  return bytes;
}

// The observer is global to the process, so each test installs it with an empty list and removes
// it afterwards; otherwise later tests would go on adding to g_boxes.
class PngTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    recording_gl::Clear();
    g_boxes.clear();
    SetMessageBoxObserver(Observe);
  }
  void TearDown() override { SetMessageBoxObserver(nullptr); }
};

TEST_F(PngTextureTest, RgbaRowsGoBottomUpSoTheTopLeftPixelLandsInTheLastRow) {
  // 2 x 2: top row red, green; bottom row blue, half-transparent white.
  const std::string path = WritePng("rgba", 2, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8,
                                    {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128});
  std::uint32_t texture = 0;
  EXPECT_TRUE(LoadPngTexture(path.c_str(), texture, false));
  EXPECT_EQ(texture, 1u);
  // GL takes the first row as the bottom of the texture, so the blue and white row comes first and
  // the red pixel starts the second half.
  const std::vector<std::uint8_t> expected = {0, 0, 255, 255, 255, 255, 255, 128, 255, 0, 0, 255, 0, 255, 0, 255};
  EXPECT_EQ(recording_gl::LastTexImagePixels(), expected);
  const GlCall image = recording_gl::CallsNamed("glTexImage2D")[0];
  // Argument 2 is the format GL stores and argument 6 the format of the pixels handed over; both
  // must keep the alpha.
  EXPECT_EQ(image[2], GL_RGBA);
  EXPECT_EQ(image[6], GL_RGBA);
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(PngTextureTest, RgbGivesThreeComponentsPackedTightlyWithLinearFiltering) {
  // 3 x 1: a row of 9 bytes, not a multiple of four.
  const std::string path = WritePng("rgb", 3, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  std::uint32_t texture = 0;
  LoadTexture(path.c_str(), texture, false);
  EXPECT_EQ(texture, 1u);
  EXPECT_EQ(recording_gl::LastTexImagePixels(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // GL assumes by default that rows start on multiples of four and would step 12 bytes for each
  // 9-byte row. The alignment is therefore changed before the upload and put back to 4 after it.
  const std::vector<std::string> expected = {"glGenTextures",  "glBindTexture", "glTexEnv",     "glTexParameter",
                                             "glTexParameter", "glPixelStorei", "glTexImage2D", "glPixelStorei"};
  EXPECT_EQ(recording_gl::Names(), expected);
  const auto params = recording_gl::CallsNamed("glTexParameter");
  EXPECT_EQ(params[0].Args, (std::vector<double>{GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR}));
  // GL's default minifying filter needs mipmaps. With only one level uploaded, the texture would
  // be incomplete without this setting.
  EXPECT_EQ(params[1].Args, (std::vector<double>{GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR}));
  const GlCall image = recording_gl::CallsNamed("glTexImage2D")[0];
  EXPECT_EQ(image[2], 3);
  EXPECT_EQ(image[6], GL_RGB);
  EXPECT_EQ(recording_gl::CallsNamed("glPixelStorei")[1][1], 4);
}

TEST_F(PngTextureTest, SixteenBitSamplesAreReducedToEight) {
  // PNG stores 16-bit samples high byte first, so 0xABCD, 0x1234 and 0xFF00 are expected as 0xAB,
  // 0x12 and 0xFF.
  const std::string path = WritePng("rgb16", 1, 1, PNG_COLOR_TYPE_RGB, 16, {0xAB, 0xCD, 0x12, 0x34, 0xFF, 0x00});
  std::uint32_t texture = 0;
  LoadTexture(path.c_str(), texture, false);
  EXPECT_EQ(recording_gl::LastTexImagePixels(), (std::vector<std::uint8_t>{0xAB, 0x12, 0xFF}));
}

TEST_F(PngTextureTest, PaletteAndGreyGiveNoTextureNoMessageAndTrue) {
  const std::string palette = WritePng("palette", 2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1});
  const std::string grey = WritePng("grey", 2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 255});
  const std::string greyAlpha = WritePng("greyalpha", 1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {9, 9});
  for (const std::string& path : {palette, grey, greyAlpha}) {
    // A value the loader would not produce here, so an unwanted write to the variable shows up.
    std::uint32_t texture = 77;
    EXPECT_TRUE(LoadPngTexture(path.c_str(), texture, false)) << path;
    EXPECT_EQ(texture, 77u);
  }
  EXPECT_EQ(recording_gl::Count("glGenTextures"), 0u);
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(PngTextureTest, UnloadableNamesShowTheNameInQuotesAndLeaveTheVariable) {
  const std::string good = WritePng("cut", 4, 4, PNG_COLOR_TYPE_RGB, 8, std::vector<std::uint8_t>(48, 7));
  const std::string cut = good + ".cut";
  {
    std::ifstream in(good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The temporary stream is closed at the end of the statement, so the shortened file is
    // complete on disk before the loader opens it.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  struct Case {
    std::string name;
    bool fromResource;
  };
  // The colour type alone would give a quiet true, as in the test above. Cutting the file shows
  // that damage is still reported for a type the loader does not turn into a texture.
  const std::string palette =
      WritePng("palette_cut", 64, 64, PNG_COLOR_TYPE_PALETTE, 8, std::vector<std::uint8_t>(4096, 1));
  const std::string paletteCut = palette + ".cut";
  {
    std::ifstream in(palette, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The last 20 bytes are the 12-byte end chunk and the final 8 bytes of the chunk before it.
    // The header and palette stay whole, so the loss is noticed only by reading on to the end.
    std::ofstream(paletteCut, std::ios::binary) << bytes.substr(0, bytes.size() - 20);
  }
  const Case cases[] = {
      {"PNG_NOWHERE", true}, {"/nonexistent/x.png", false}, {cut, false}, {paletteCut, false}, {"ANIM_NOWHERE", true}};
  for (const Case& c : cases) {
    g_boxes.clear();
    std::uint32_t texture = 5;
    EXPECT_FALSE(LoadPngTexture(c.name.c_str(), texture, c.fromResource)) << c.name;
    EXPECT_EQ(texture, 5u);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].Text, "Couldn't load PNG - \"" + c.name + "\"");
    EXPECT_EQ(g_boxes[0].Caption, "BMP Unit");
  }
  // The recording is not cleared between cases, so this one count covers all five.
  EXPECT_EQ(recording_gl::Count("glGenTextures"), 0u);
}

// Sizes come from the header; the loader weighs them against a texture's limits and against the
// bytes present before it allocates anything. (Allocating first showed as gigabytes and seconds
// spent, or as an uncaught bad_alloc; ASan here stops any single allocation of a gigabyte.)
TEST_F(PngTextureTest, SizesPastATextureOrPastTheDataAreRefused) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // The first two fail for lack of data: 20000 x 20000 RGB needs 1.2 billion bytes. The last two
  // carry every row, so only the limit on width or height can refuse them.
  const Case cases[] = {
      {"20000 x 20000 declared in 69 bytes", DeclaredOnlyPng(20000, 20000)},
      {"1000000 x 1000000 declared", DeclaredOnlyPng(1000000, 1000000)},
      {"65537 x 1, every row present",
       ReadBytes(WritePng("wide", 65537, 1, PNG_COLOR_TYPE_RGB, 8, std::vector<std::uint8_t>(3 * 65537, 9)))},
      {"1 x 65537, every row present",
       ReadBytes(WritePng("tall", 1, 65537, PNG_COLOR_TYPE_RGB, 8, std::vector<std::uint8_t>(3 * 65537, 9)))},
  };
  // 8 bytes of signature, 25 for the header chunk, 24 for the data chunk and 12 for the end chunk.
  ASSERT_EQ(cases[0].bytes.size(), 69u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_boxes.clear();
    std::uint32_t texture = 5;
    EXPECT_FALSE(LoadPngTexture(c.bytes, "PNG_BIG", texture));
    EXPECT_EQ(texture, 5u);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].Text, "Couldn't load PNG - \"PNG_BIG\"");
  }
  EXPECT_EQ(recording_gl::Count("glTexImage2D"), 0u);

  // The widest texture there is still loads at its full width.
  std::uint32_t texture = 0;
  EXPECT_TRUE(LoadPngTexture(
      ReadBytes(WritePng("widest", 65535, 1, PNG_COLOR_TYPE_RGB, 8, std::vector<std::uint8_t>(3 * 65535, 9))),
      "PNG_WIDEST", texture));
  // Exactly one upload, since the refused cases made none.
  ASSERT_EQ(recording_gl::Count("glTexImage2D"), 1u);
  EXPECT_EQ(recording_gl::CallsNamed("glTexImage2D")[0][3], 65535);
}

}  // namespace
