// RIFF WAVE with PCM 8/16-bit mono/stereo, converted once to 16-bit stereo at the output rate, so
// playing it is a copy.
#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "audio/resampler.h"
#include "audio/sound_source.h"
#include "platform/little_endian.h"

namespace {

// Rates a WAV is taken at. Each input frame becomes 44100 / rate output frames, so below this a
// few bytes would ask for gigabytes; above it each output frame would weigh thousands of inputs.
constexpr std::uint32_t kMinRate = 1000;
constexpr std::uint32_t kMaxRate = 384000;
// The sound is converted once and held whole: an hour of it at most.
constexpr std::uint64_t kMaxOutputFrames = 3600ull * kSoundOutputRate;

struct WavFormat {
  std::uint16_t channels;
  std::uint32_t rate;
  std::uint16_t bitsPerSample;
  std::span<const std::uint8_t> samples;
};

// Walks the chunks for "fmt " and "data"; a data chunk cut short by the end of the bytes keeps
// what is there.
std::optional<WavFormat> ParseWav(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  std::optional<WavFormat> format;
  std::size_t offset = 12;
  while (offset + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + offset;
    const std::size_t size = std::min<std::size_t>(ReadLE32(chunk + 4), bytes.size() - offset - 8);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      if (ReadLE16(chunk + 8) != 1) return std::nullopt;  // PCM only
      format = WavFormat{ReadLE16(chunk + 10), ReadLE32(chunk + 12), ReadLE16(chunk + 22), {}};
    } else if (std::memcmp(chunk, "data", 4) == 0 && format) {
      format->samples = bytes.subspan(offset + 8, size);
      const bool supported = (format->channels == 1 || format->channels == 2) &&
                             (format->bitsPerSample == 8 || format->bitsPerSample == 16) && format->rate >= kMinRate &&
                             format->rate <= kMaxRate;
      return supported ? format : std::nullopt;
    }
    offset += 8 + size + (size & 1);
  }
  return std::nullopt;
}

// Whole frames of the data present; a byte left over is dropped.
std::uint64_t FrameCount(const WavFormat& format) {
  return format.samples.size() / (format.bitsPerSample / 8) / format.channels;
}

std::vector<std::int16_t> SixteenBitSamples(const WavFormat& format) {
  const std::span<const std::uint8_t> bytes = format.samples;
  std::vector<std::int16_t> samples;
  if (format.bitsPerSample == 8) {
    samples.reserve(bytes.size());
    for (std::uint8_t b : bytes) samples.push_back(static_cast<std::int16_t>((b - 128) * 256));
  } else {
    samples.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
      samples.push_back(static_cast<std::int16_t>(ReadLE16(&bytes[i])));
  }
  samples.resize(samples.size() - samples.size() % format.channels);  // whole frames only
  return samples;
}

class WavSource final : public SoundSource {
 public:
  WavSource(std::vector<std::int16_t> frames, std::uint32_t rate, std::uint64_t lengthFrames)
      : samples_(std::move(frames)), rate_(rate), lengthFrames_(lengthFrames) {}

  std::uint32_t Read(std::int16_t* out, std::uint32_t frames) override {
    const std::uint64_t total = samples_.size() / 2;
    const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(frames, total - cursor_));
    std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(2 * cursor_), 2 * n, out);
    cursor_ += n;
    return n;
  }

  bool AtEnd() const override { return cursor_ == samples_.size() / 2; }

  bool Seek(std::uint64_t outputFrame) override {
    cursor_ = std::min<std::uint64_t>(outputFrame, samples_.size() / 2);
    return true;
  }

  std::uint32_t Rate() const override { return rate_; }
  std::uint64_t LengthFrames() const override { return lengthFrames_; }

 private:
  std::vector<std::int16_t> samples_;  // stereo at the output rate
  std::uint32_t rate_;
  std::uint64_t lengthFrames_;  // at the file's own rate
  std::uint64_t cursor_ = 0;
};

}  // namespace

std::unique_ptr<SoundSource> OpenWavSource(const void* data, std::uint32_t length) {
  if (data == nullptr) return nullptr;
  const auto format = ParseWav({static_cast<const std::uint8_t*>(data), length});
  if (!format) return nullptr;
  const std::uint64_t lengthFrames = FrameCount(*format);
  const std::uint64_t outputFrames = (lengthFrames * kSoundOutputRate + format->rate / 2) / format->rate;
  if (outputFrames > kMaxOutputFrames) return nullptr;
  const std::vector<std::int16_t> samples = SixteenBitSamples(*format);
  return std::make_unique<WavSource>(
      ResampleToStereo(samples, format->channels, format->rate, kSoundOutputRate, outputFrames), format->rate,
      lengthFrames);
}
