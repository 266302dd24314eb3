/*
 * Loads a file into memory and picks the format and the samples out of its chunks. Problems are
 * not thrown: ReadFileBytes gives no bytes for a file it cannot open, and ParseWave answers those
 * with an untouched Wave, so callers test the fields.
 */
#pragma once
// Reads a PCM WAV file as a player would: walks the RIFF chunks rather than assuming where they lie.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct Wave {
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  std::vector<int16_t> samples;  // interleaved, when 16-bit
};

inline Wave ParseWave(const std::vector<unsigned char>& bytes) {
  const auto u32 = [&](size_t at) {
    // The top byte is widened first, since shifting 128 or more by 24 would overflow an int.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
  };
  const auto u16 = [&](size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); };
  Wave wave;
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return wave;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t size = u32(at + 4);
    // A chunk that claims more than the file holds ends the walk, keeping what was read before it.
    if (at + 8 + size > bytes.size()) break;
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
      wave.format = u16(at + 8);
      wave.channels = u16(at + 10);
      wave.rate = u32(at + 12);
      wave.bits = u16(at + 22);
    } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      for (size_t i = 0; i + 1 < size; i += 2) wave.samples.push_back(static_cast<int16_t>(u16(at + 8 + i)));
    }
    // Chunks are padded to even length: one of 5 bytes takes 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return wave;
}

inline std::vector<unsigned char> ReadFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
