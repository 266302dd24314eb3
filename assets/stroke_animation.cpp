#include "assets/stroke_animation.h"

#include "platform/little_endian.h"
#include "platform/resources.h"

void MemoryStream::Seek(std::uint32_t position) {
  if (position > bytes_.size()) throw StrokeDataError("stroke animation: position outside the data");
  position_ = position;
}

std::uint32_t MemoryStream::ReadWord() {
  if (bytes_.size() - position_ < 4) throw StrokeDataError("stroke animation: data ends inside a word or frame");
  return NextWord();
}

std::uint32_t MemoryStream::NextWord() {
  const std::uint32_t word = ReadLE32(bytes_.data() + position_);
  position_ += 4;
  return word;
}

const std::vector<PointJitter>* Randomizer::OffsetsOf(std::int32_t frame) const {
  for (std::size_t i = 0; i < DrawnCount; ++i)
    if (Drawn[i].Frame == frame) return &Drawn[i].Points;
  return nullptr;
}

namespace {

// Walks the items from the data offset; calls onFrame(position) where each frame after the first
// begins, and returns the position just after the closing -1.
template <typename OnFrame>
std::uint32_t ScanFrames(MemoryStream& stream, std::uint32_t dataOffset, OnFrame onFrame) {
  stream.Seek(dataOffset);
  for (;;) {
    if (stream.ReadWord() != FrameEnd) continue;
    const std::uint32_t afterEnd = stream.Position();
    if (stream.ReadWord() == FrameEnd) return stream.Position();
    stream.Seek(afterEnd);
    onFrame(afterEnd);
  }
}

// The renderer takes every word below -2 as a point's x and the word after it as its y, unread
// for what it is: a lone x before a -2 or -1 would pair across the stroke or the frame's end and
// send the renderer past the frame's offsets and the data.
void CheckPoints(MemoryStream& stream, const std::vector<std::uint32_t>& frameStart) {
  stream.Seek(frameStart.front());
  while (stream.Position() < frameStart.back()) {
    if (stream.ReadWord() < StrokeBreak && stream.ReadWord() >= StrokeBreak)
      throw StrokeDataError("stroke animation: a point without its y");
  }
}

}  // namespace

void LoadStrokeAnimation(PunktRita& anim, const char* name) {
  const std::span<const std::uint8_t> bytes = FindDataResource(name);
  anim.Stream = std::make_unique<MemoryStream>(bytes);
  IndexStrokeAnimation(anim);
}

void IndexStrokeAnimation(PunktRita& anim) {
  MemoryStream& stream = *anim.Stream;
  stream.Seek(0);
  const std::uint32_t dataOffset = stream.ReadWord();
  anim.Width = static_cast<std::int32_t>(stream.ReadWord());
  anim.Height = static_cast<std::int32_t>(stream.ReadWord());

  anim.LastFrame = 0;
  ScanFrames(stream, dataOffset, [&](std::uint32_t) { ++anim.LastFrame; });

  anim.FrameStart.assign(anim.LastFrame + 2, 0);
  anim.FrameStart[0] = dataOffset;
  std::int32_t k = 0;
  const std::uint32_t end = ScanFrames(stream, dataOffset, [&](std::uint32_t start) { anim.FrameStart[++k] = start; });
  anim.FrameStart[anim.LastFrame + 1] = end - 4;
  CheckPoints(stream, anim.FrameStart);

  Randomizer& jitter = anim.Jitter;
  jitter.Stale.assign(anim.LastFrame + 1, true);
  jitter.Drawn.clear();
  jitter.DrawnCount = 0;
  jitter.Countdown = 0;
  stream.Seek(0);
}
