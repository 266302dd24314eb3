#pragma once
// The images of an icon file (.ico), found through its directory; the bytes of each image are
// left as stored (PNG, or a bitmap without its file header).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/little_endian.h"

struct IconFileImage {
  unsigned Width;  // pixels; the directory's 0 stands for 256
  unsigned Height;
  std::span<const std::uint8_t> Bytes;
};

// In directory order; an entry the file ends inside, or whose bytes lie outside the file, is left
// out. Nothing when the header is not an icon file's.
inline std::vector<IconFileImage> ReadIconFile(std::span<const std::uint8_t> file) {
  constexpr std::size_t kHeaderSize = 6, kEntrySize = 16;
  std::vector<IconFileImage> images;
  if (file.size() < kHeaderSize || ReadLE16(file.data()) != 0 || ReadLE16(file.data() + 2) != 1) return images;
  const unsigned count = ReadLE16(file.data() + 4);
  for (std::size_t i = 0; i < count && kHeaderSize + kEntrySize * (i + 1) <= file.size(); ++i) {
    const std::uint8_t* entry = file.data() + kHeaderSize + kEntrySize * i;
    const std::uint32_t size = ReadLE32(entry + 8), offset = ReadLE32(entry + 12);
    if (offset > file.size() || size > file.size() - offset) continue;
    images.push_back({entry[0] == 0 ? 256u : entry[0], entry[1] == 0 ? 256u : entry[1], file.subspan(offset, size)});
  }
  return images;
}
