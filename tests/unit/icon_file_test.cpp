/*
 * Checks the little-endian readers and ReadIconFile on byte arrays built in memory. IconBytes lays
 * out a 6-byte header, 16 bytes per Entry and a run of image bytes, without checking that sizes
 * and offsets make sense, so the same helper can describe broken files. The tests then compare the
 * entries that survive with those whose byte ranges fit.
 */
#include "platform/icon_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/little_endian.h"

namespace {

// Several bytes have their top bit set: a reader that widened 0x84 as a signed value would fill
// the upper half of the 64-bit result with ones.
TEST(LittleEndian, ReadsTheLowByteFirstWithoutSignExtension) {
  const std::uint8_t bytes[] = {0x01, 0x82, 0x03, 0x84, 0xF5, 0x06, 0x07, 0xF8};
  EXPECT_EQ(ReadLE16(bytes), 0x8201u);
  EXPECT_EQ(ReadLE32(bytes), 0x84038201u);
  EXPECT_EQ(ReadLE32(bytes + 4), 0xF80706F5u);
  EXPECT_EQ(ReadLE64(bytes), 0xF80706F584038201ull);
}

struct Entry {
  std::uint8_t Width, Height;
  std::uint32_t Size, Offset;
};

// The count field is written as passed and is not derived from entries.
std::vector<std::uint8_t> IconBytes(std::uint16_t type, std::uint16_t count, const std::vector<Entry>& entries,
                                    std::size_t imageBytes) {
  std::vector<std::uint8_t> file;
  const auto put = [&file](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  put(0, 2);
  put(type, 2);
  put(count, 2);
  for (const Entry& e : entries) {
    file.push_back(e.Width);
    file.push_back(e.Height);
    put(0, 2);   // colours, reserved
    put(1, 2);   // planes
    put(32, 2);  // bits per pixel
    put(e.Size, 4);
    put(e.Offset, 4);
  }
  for (std::size_t i = 0; i < imageBytes; ++i) file.push_back(static_cast<std::uint8_t>(i));
  return file;
}

TEST(IconFile, ListsTheImagesWhoseBytesLieInTheFile) {
  // Three entries, 54 bytes of header and directory, then 10 bytes of images.
  const std::vector<std::uint8_t> file = IconBytes(1, 3, {{32, 32, 4, 54}, {0, 0, 6, 58}, {16, 16, 11, 54}}, 10);
  const std::vector<IconFileImage> images = ReadIconFile(file);
  // The file is 64 bytes long. The second entry ends exactly there (58 + 6) and is kept, while the
  // third would end at 54 + 11 = 65.
  ASSERT_EQ(images.size(), 2u) << "the third entry runs past the end";
  EXPECT_EQ(images[0].Width, 32u);
  // Comparing addresses shows that Bytes is a view into the input, so the file vector must outlive
  // the images.
  EXPECT_EQ(images[0].Bytes.data(), file.data() + 54);
  EXPECT_EQ(images[0].Bytes.size(), 4u);
  EXPECT_EQ(images[1].Width, 256u) << "0 stands for 256";
  EXPECT_EQ(images[1].Height, 256u);
  EXPECT_EQ(images[1].Bytes.data(), file.data() + 58);
  EXPECT_EQ(images[1].Bytes.size(), 6u);
}

TEST(IconFile, GivesNothingBeyondWhatTheFileHolds) {
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> File;
    std::size_t Expected;
  };
  // Counts two entries but ends inside the second; the first names the header's own bytes.
  std::vector<std::uint8_t> cut = IconBytes(1, 2, {{16, 16, 6, 0}, {32, 32, 2, 0}}, 0);
  cut.resize(6 + 16 + 8);
  // In the last case 0xFFFFFFF0 + 22 wraps to 6 in 32 bits, which would look like a valid end in
  // this 30-byte file.
  const Case cases[] = {
      {"empty", {}, 0},
      {"a cursor, not an icon", IconBytes(2, 1, {{16, 16, 2, 22}}, 2), 0},
      {"cut inside its directory", cut, 1},
      {"a size that wraps past 2^32", IconBytes(1, 1, {{16, 16, 0xFFFFFFF0, 22}}, 8), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadIconFile(c.File).size(), c.Expected) << c.Name;
}

}  // namespace
