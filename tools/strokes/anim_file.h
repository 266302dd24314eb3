// The show's stroke animation format: a 32-byte header, then frames of polylines on an integer
// grid written as little-endian int32 words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace strokes {

struct GridPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const GridPoint&) const = default;
};

using Stroke = std::vector<GridPoint>;
using Frame = std::vector<Stroke>;

struct StrokeAnimation {
  int32_t width = 0;
  int32_t height = 0;
  double reserved = 0.0;  // written into the header, never read by the show
  std::vector<Frame> frames;
};

constexpr int32_t kStrokeBreak = -2;
constexpr int32_t kFrameEnd = -1;
constexpr int32_t kDataOffset = 32;

// Words a frame occupies, its closing FrameEnd not counted: two per point, one per break
// between strokes.
int FrameWordCount(const Frame& frame);
int FramePointCount(const Frame& frame);

std::vector<uint8_t> EncodeAnimation(const StrokeAnimation& anim);
void WriteAnimationFile(const std::string& path, const StrokeAnimation& anim);

// Throws on data that is not closed by two FrameEnd words.
StrokeAnimation DecodeAnimation(const std::vector<uint8_t>& bytes);
StrokeAnimation ReadAnimationFile(const std::string& path);

}  // namespace strokes
