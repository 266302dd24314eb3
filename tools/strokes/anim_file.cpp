/*
 * Converts stroke animations to and from their byte form, in memory or through a file. Encoding
 * writes the header, then each frame's points with a break between strokes and an end word after
 * each frame, and one more end word to close the data. Decoding walks the same words and tells
 * points from markers by value alone, which works because grid coordinates are never negative.
 */
#include "tools/strokes/anim_file.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/little_endian.h"

namespace strokes {

namespace {

void AppendWord(std::vector<uint8_t>& out, int32_t word) {
  // Unsigned bits keep the shifts well defined for negative markers; -1 comes out as four 0xFF
  // bytes.
  const auto bits = static_cast<uint32_t>(word);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(bits >> shift));
}

void AppendDouble(std::vector<uint8_t>& out, double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (int shift = 0; shift < 64; shift += 8) out.push_back(static_cast<uint8_t>(bits >> shift));
}

}  // namespace

int FramePointCount(const Frame& frame) {
  int points = 0;
  for (const Stroke& stroke : frame) points += static_cast<int>(stroke.size());
  return points;
}

int FrameWordCount(const Frame& frame) {
  // Without this case the formula would give -1. Strokes of 3 and 4 points take 14 words and one
  // break, 15 in all.
  if (frame.empty()) return 0;
  return 2 * FramePointCount(frame) + static_cast<int>(frame.size()) - 1;
}

std::vector<uint8_t> EncodeAnimation(const StrokeAnimation& anim) {
  std::vector<uint8_t> out;
  AppendWord(out, kDataOffset);
  AppendWord(out, anim.width);
  AppendWord(out, anim.height);
  // Zero-fills bytes 12 to 23, so the double takes bytes 24 to 31 and the points start at
  // kDataOffset.
  out.resize(24, 0);
  AppendDouble(out, anim.reserved);
  for (const Frame& frame : anim.frames) {
    for (size_t s = 0; s < frame.size(); ++s) {
      if (s > 0) AppendWord(out, kStrokeBreak);
      for (const GridPoint& p : frame[s]) {
        // Besides keeping points on the grid, this stops a negative coordinate from being read
        // back as a marker.
        if (p.x < 0 || p.x >= anim.width || p.y < 0 || p.y >= anim.height)
          throw std::runtime_error("point outside the grid");
        AppendWord(out, p.x);
        AppendWord(out, p.y);
      }
    }
    AppendWord(out, kFrameEnd);
  }
  AppendWord(out, kFrameEnd);
  return out;
}

void WriteAnimationFile(const std::string& path, const StrokeAnimation& anim) {
  const std::vector<uint8_t> bytes = EncodeAnimation(anim);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path);
}

StrokeAnimation DecodeAnimation(const std::vector<uint8_t>& bytes) {
  const auto word = [&bytes](size_t offset) {
    if (offset + 4 > bytes.size()) throw std::runtime_error("animation data ends early");
    return static_cast<int32_t>(ReadLE32(&bytes[offset]));
  };
  StrokeAnimation anim;
  anim.width = word(4);
  anim.height = word(8);
  // The header ends in a double.
  if (bytes.size() < 24 + sizeof anim.reserved) throw std::runtime_error("animation data ends early");
  const uint64_t bits = ReadLE64(&bytes[24]);
  std::memcpy(&anim.reserved, &bits, sizeof bits);

  // One stroke is always open, so a point can be appended without checking whether a break came
  // first.
  Frame frame{Stroke{}};
  for (size_t at = static_cast<size_t>(word(0));; at += 4) {
    const int32_t w = word(at);
    if (w == kFrameEnd) {
      // A frame that closes with its initial stroke still empty is stored as having no strokes,
      // not one empty stroke.
      anim.frames.push_back(frame.size() == 1 && frame[0].empty() ? Frame{} : frame);
      frame = Frame{Stroke{}};
      // Only peeks at the next word; if it is not an end word, the loop reads it again as the
      // start of the next frame.
      if (word(at + 4) == kFrameEnd) break;
    } else if (w == kStrokeBreak) {
      frame.emplace_back();
    } else {
      frame.back().push_back({w, word(at + 4)});
      // Skips the y word; with the loop's own step a point advances eight bytes.
      at += 4;
    }
  }
  return anim;
}

StrokeAnimation ReadAnimationFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot open " + path);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return DecodeAnimation(bytes);
}

}  // namespace strokes
