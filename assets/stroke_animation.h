#pragma once
// Line animations in the program's own format: a 32-byte header, then frames of strokes of grid
// points as little-endian 32-bit words, -2 between strokes, -1 after each frame and once more at
// the end.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

constexpr std::uint32_t StrokeBreak = 0xFFFFFFFE;
constexpr std::uint32_t FrameEnd = 0xFFFFFFFF;

class StrokeDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A private copy of an animation's bytes with a read position.
class MemoryStream {
 public:
  explicit MemoryStream(std::span<const std::uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}
  void Seek(std::uint32_t position);  // throws StrokeDataError past the end
  std::uint32_t Position() const { return position_; }
  std::uint32_t Size() const { return static_cast<std::uint32_t>(bytes_.size()); }
  // Reads one little-endian word; throws StrokeDataError when fewer than 4 bytes remain.
  std::uint32_t ReadWord();
  // Unchecked read for the renderer, which only walks indexed frames.
  std::uint32_t NextWord() {
    const std::uint8_t* p = bytes_.data() + position_;
    position_ += 4;
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint32_t position_ = 0;
};

struct PointJitter {
  double Dx, Dy;
};

struct Randomizer {
  std::vector<std::vector<PointJitter>> Offsets;  // per frame: one per word of the frame, plus one
  std::vector<bool> Stale;                         // per frame: offsets to be drawn anew
  double Countdown = 0;                            // ms until every frame turns stale
};

struct PunktRita {
  std::unique_ptr<MemoryStream> Stream;
  std::int32_t LastFrame = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::vector<std::uint32_t> FrameStart;  // LastFrame + 2 stream positions
  Randomizer Jitter;
};

// Throws ResourceNotFound for an unknown name and StrokeDataError for malformed data: no closing
// words, a data offset outside the data, or a point whose x has no y.
void LoadStrokeAnimation(PunktRita& anim, const char* name);
void IndexStrokeAnimation(PunktRita& anim);
