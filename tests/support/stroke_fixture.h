#pragma once
// Builds stroke animations from words in memory, for tests.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "assets/stroke_animation.h"

inline std::vector<std::uint8_t> StrokeBytes(std::int32_t width, std::int32_t height,
                                             const std::vector<std::int32_t>& items, std::int32_t dataOffset = 32) {
  std::vector<std::uint8_t> bytes(32, 0);
  auto put = [&bytes](std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
  };
  put(0, dataOffset);
  put(4, width);
  put(8, height);
  for (std::int32_t w : items) {
    bytes.resize(bytes.size() + 4);
    put(bytes.size() - 4, w);
  }
  return bytes;
}

inline PunktRita StrokeAnimation(std::int32_t width, std::int32_t height, const std::vector<std::int32_t>& items) {
  PunktRita anim;
  anim.Stream = std::make_unique<MemoryStream>(StrokeBytes(width, height, items));
  IndexStrokeAnimation(anim);
  return anim;
}

// 1025 frames of one point each, as small as an animation of the greetings' length can be.
inline PunktRita OnePointPerFrameOfTheGreetings() {
  std::vector<std::int32_t> items;
  for (std::int32_t frame = 0; frame < 1025; ++frame) items.insert(items.end(), {frame % 256, 7, -1});
  items.push_back(-1);
  return StrokeAnimation(256, 256, items);
}
