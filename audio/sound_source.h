#pragma once
// What the mixer pulls audio from: one decoder per channel, all delivering 16-bit stereo at the
// output rate. Read runs on the audio thread and must not allocate or block; everything else runs
// with the mixer locked out.
#include <cstdint>
#include <memory>

constexpr std::uint32_t kSoundOutputRate = 44100;

// Module order (low 16 bits) and row (high 16 bits) across one Read. Ticks last at least 432
// frames, so a read of a mixing block holds at most one change.
struct SoundRowSpan {
  static constexpr std::uint32_t kNoChange = 0xFFFFFFFF;
  std::uint32_t first = 0;                // of the first frame read
  std::uint32_t changeFrame = kNoChange;  // frame of the read where the next one begins
  std::uint32_t next = 0;
};

class SoundSource {
 public:
  virtual ~SoundSource() = default;

  // Fills up to `frames` interleaved stereo frames at kSoundOutputRate; fewer only at the end.
  virtual std::uint32_t Read(std::int16_t* out, std::uint32_t frames) = 0;
  // Nothing is left to read. Known as soon as the last frame is read where the format allows,
  // so a sound that ends on a block boundary is not heard as playing one block longer.
  virtual bool AtEnd() const = 0;
  // Moves to an output frame; false when this kind of source cannot seek there exactly.
  virtual bool Seek(std::uint64_t outputFrame) = 0;
  // The source's own rate and its length counted in frames of that rate.
  virtual std::uint32_t Rate() const = 0;
  virtual std::uint64_t LengthFrames() const = 0;
  virtual SoundRowSpan LastReadRows() const { return {}; }
  // The module's own global volume, 0..64 (64 for anything else).
  virtual std::uint32_t InitialGlobalVolume() const { return 64; }
};

// Each returns null when the bytes are not what it reads. Modules and WAVs copy what they need;
// an MP3 reads `data` in place, so the bytes must outlive the source.
std::unique_ptr<SoundSource> OpenModuleSource(const void* data, std::uint32_t length, bool loop);
std::unique_ptr<SoundSource> OpenMp3Source(const void* data, std::uint32_t length, bool prescan);
std::unique_ptr<SoundSource> OpenWavSource(const void* data, std::uint32_t length);
