#pragma once
// Unsigned integers stored least significant byte first, as the show's files keep them (WAV,
// icons, stroke animations), read the same on any machine.
#include <cstdint>

constexpr std::uint16_t ReadLE16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

constexpr std::uint32_t ReadLE32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

constexpr std::uint64_t ReadLE64(const std::uint8_t* p) {
  return ReadLE32(p) | static_cast<std::uint64_t>(ReadLE32(p + 4)) << 32;
}
