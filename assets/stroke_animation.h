#pragma once
// Line animations in the program's own format: a 32-byte header, then frames of strokes of grid
// points as little-endian 32-bit words, -2 between strokes, -1 after each frame and once more at
// the end.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

constexpr std::uint32_t StrokeBreak = 0xFFFFFFFE;
constexpr std::uint32_t FrameEnd = 0xFFFFFFFF;

class StrokeDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An animation's bytes with a read position.
class MemoryStream {
 public:
  // Reads the bytes in place: they must outlive the stream, as the embedded resources do.
  explicit MemoryStream(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // Keeps bytes of its own.
  explicit MemoryStream(std::vector<std::uint8_t> bytes) : owned_(std::move(bytes)), bytes_(owned_) {}
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  void Seek(std::uint32_t position);  // throws StrokeDataError past the end
  std::uint32_t Position() const { return position_; }
  std::uint32_t Size() const { return static_cast<std::uint32_t>(bytes_.size()); }
  // Reads one little-endian word; throws StrokeDataError when fewer than 4 bytes remain.
  std::uint32_t ReadWord();
  // Unchecked read for the renderer, which only walks indexed frames.
  std::uint32_t NextWord();

 private:
  std::vector<std::uint8_t> owned_;
  std::span<const std::uint8_t> bytes_;
  std::uint32_t position_ = 0;
};

struct PointJitter {
  double Dx, Dy;
};

// The offsets of one frame: room for a point in every two words of the frame.
struct FrameJitter {
  std::int32_t Frame = 0;
  std::vector<PointJitter> Points;
};

struct Randomizer {
  std::vector<bool> Stale;  // per frame: offsets to be drawn anew
  // Offsets are kept only for the frames drawn since every frame last turned stale: any other
  // frame is drawn anew before it is drawn. The first DrawnCount entries are in use; the rest keep
  // their storage for the next renewal.
  std::vector<FrameJitter> Drawn;
  std::size_t DrawnCount = 0;
  double Countdown = 0;  // ms until every frame turns stale

  // The frame's offsets, or null when none are kept for it.
  const std::vector<PointJitter>* OffsetsOf(std::int32_t frame) const;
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
