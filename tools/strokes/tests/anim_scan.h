// Reads a stroke animation file word by word and indexes its frames the way the show's loader
// does, independently of the generator's own encoder.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/little_endian.h"

namespace strokes_test {

struct ScannedAnimation {
  std::vector<uint8_t> bytes;
  int32_t dataOffset = 0, width = 0, height = 0;
  double reserved = 0.0;
  bool reservedBytesZero = false;
  std::vector<uint32_t> frameStart;          // LastFrame + 2 entries
  std::vector<std::vector<int32_t>> frames;  // each frame's words without its FrameEnd

  int32_t Word(size_t position) const {
    if (position + 4 > bytes.size()) throw std::runtime_error("read past the end");
    return static_cast<int32_t>(ReadLE32(&bytes[position]));
  }
};

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot open " + path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline ScannedAnimation ScanAnimation(const std::vector<uint8_t>& bytes) {
  ScannedAnimation a;
  a.bytes = bytes;
  a.dataOffset = a.Word(0);
  a.width = a.Word(4);
  a.height = a.Word(8);
  a.reservedBytesZero = true;
  for (size_t i = 12; i < 24; ++i) a.reservedBytesZero = a.reservedBytesZero && bytes.at(i) == 0;
  if (bytes.size() < 32) throw std::runtime_error("no whole header");
  const uint64_t bits = ReadLE64(&bytes[24]);
  std::memcpy(&a.reserved, &bits, sizeof bits);

  // A -1 followed by another -1 closes the data; any other -1 ends a frame.
  size_t position = static_cast<size_t>(a.dataOffset);
  a.frameStart.push_back(static_cast<uint32_t>(position));
  a.frames.emplace_back();
  for (;;) {
    const int32_t word = a.Word(position);
    position += 4;
    if (word != -1) {
      a.frames.back().push_back(word);
      continue;
    }
    if (a.Word(position) == -1) {
      a.frameStart.push_back(static_cast<uint32_t>(position));
      break;
    }
    a.frameStart.push_back(static_cast<uint32_t>(position));
    a.frames.emplace_back();
  }
  return a;
}

}  // namespace strokes_test
