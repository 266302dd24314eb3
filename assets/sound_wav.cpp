// RIFF WAVE with PCM 8/16-bit mono/stereo, converted once to 16-bit stereo at the output rate by
// SDL's audio stream, so playing it is a copy.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "assets/sound_source.h"

namespace {

// The samples are a view into the caller's bytes, which must stay alive until the conversion has
// read them.
struct WavFormat {
  std::uint16_t channels;
  std::uint32_t rate;
  std::uint16_t bitsPerSample;
  std::span<const std::uint8_t> samples;
};

std::uint32_t ReadU32(const std::uint8_t* p) {
  // The top byte is widened to unsigned first, since shifting a promoted int by 24 could reach its
  // sign bit.
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Walks the chunks for "fmt " and "data"; a data chunk cut short by the end of the bytes keeps
// what is there.
std::optional<WavFormat> ParseWav(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  std::optional<WavFormat> format;
  std::size_t offset = 12;
  while (offset + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + offset;
    // The loop condition guarantees the 8 header bytes, so this subtraction cannot wrap.
    const std::size_t size = std::min<std::size_t>(ReadU32(chunk + 4), bytes.size() - offset - 8);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      if (ReadU16(chunk + 8) != 1) return std::nullopt;  // PCM only
      // Offsets count from the chunk's start, its 8-byte header included: channels at 10, rate at
      // 12, bits at 22.
      format = WavFormat{ReadU16(chunk + 10), ReadU32(chunk + 12), ReadU16(chunk + 22), {}};
    } else if (std::memcmp(chunk, "data", 4) == 0 && format) {
      format->samples = bytes.subspan(offset + 8, size);
      // ConvertToOutput and OpenWavSource divide by the frame size, and the former by the rate
      // too, so zeros must be stopped here.
      const bool supported = (format->channels == 1 || format->channels == 2) &&
                             (format->bitsPerSample == 8 || format->bitsPerSample == 16) &&
                             format->rate > 0;
      return supported ? format : std::nullopt;
    }
    // Chunks are padded to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
    offset += 8 + size + (size & 1);
  }
  return std::nullopt;
}

// SDL 2.26 drops the resampler's last filter length (about 512 source frames) on flush, so the
// samples go in followed by silence and the result is cut to the exact converted length.
std::optional<std::vector<std::int16_t>> ConvertToOutput(const WavFormat& format) {
  const SDL_AudioFormat sourceFormat = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  SDL_AudioStream* stream = SDL_NewAudioStream(sourceFormat, static_cast<Uint8>(format.channels),
                                               static_cast<int>(format.rate), AUDIO_S16SYS, 2,
                                               static_cast<int>(kSoundOutputRate));
  if (stream == nullptr) return std::nullopt;
  const std::size_t frameBytes = std::size_t{format.channels} * format.bitsPerSample / 8;
  // Rounds down, so an incomplete frame at the end is dropped.
  const std::size_t frames = format.samples.size() / frameBytes;
  // Adding half the rate rounds to the nearest frame: 1000 frames at 48000 Hz are 918.75 at 44100
  // Hz and become 919.
  const std::uint64_t outputFrames = (std::uint64_t{frames} * kSoundOutputRate + format.rate / 2) / format.rate;
  // Eight-bit samples are unsigned, so their silence is the midpoint 0x80 and not 0.
  const std::vector<std::uint8_t> silence((2048 + format.rate / 10) * frameBytes,
                                          format.bitsPerSample == 8 ? 0x80 : 0);
  std::vector<std::int16_t> converted(2 * outputFrames);
  const bool ok = SDL_AudioStreamPut(stream, format.samples.data(), static_cast<int>(frames * frameBytes)) == 0 &&
                  SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) == 0 &&
                  SDL_AudioStreamFlush(stream) == 0;
  std::size_t filled = 0;
  // Stops at the exact length, leaving the converted silence behind in the stream. The stream
  // counts bytes, the vector 16-bit samples, hence the factors of 2.
  while (ok && filled < converted.size()) {
    const int got = SDL_AudioStreamGet(stream, converted.data() + filled,
                                       static_cast<int>((converted.size() - filled) * 2));
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got) / 2;
  }
  SDL_FreeAudioStream(stream);
  if (!ok) return std::nullopt;
  // Cuts off the unfilled part if the stream ran out early.
  converted.resize(filled);
  return converted;
}

// Plays the converted samples from its own copy. The cursor counts frames at the output rate,
// while Rate and LengthFrames describe the file at its own rate, so the two must not be mixed.
class WavSource final : public SoundSource {
 public:
  WavSource(std::vector<std::int16_t> frames, std::uint32_t rate, std::uint64_t lengthFrames)
      : samples_(std::move(frames)), rate_(rate), lengthFrames_(lengthFrames) {}

  std::uint32_t Read(std::int16_t* out, std::uint32_t frames) override {
    const std::uint64_t total = samples_.size() / 2;
    // Read and Seek both keep the cursor at or below the total, so the difference cannot wrap; at
    // the end it is 0 and nothing is read.
    const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(frames, total - cursor_));
    std::memcpy(out, samples_.data() + 2 * cursor_, n * 4u);
    cursor_ += n;
    return n;
  }

  bool AtEnd() const override { return cursor_ == samples_.size() / 2; }

  bool Seek(std::uint64_t outputFrame) override {
    // A target past the end lands on the end, and AtEnd then holds.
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

// Returns null for null data, an unsupported or malformed file, or a failed conversion. The source
// keeps no reference to the data.
std::unique_ptr<SoundSource> OpenWavSource(const void* data, std::uint32_t length) {
  if (data == nullptr) return nullptr;
  const auto format = ParseWav({static_cast<const std::uint8_t*>(data), length});
  if (!format) return nullptr;
  auto converted = ConvertToOutput(*format);
  if (!converted) return nullptr;
  // Counts whole frames before conversion: 4000 bytes of 16-bit stereo are 1000 frames of 4 bytes.
  const std::uint64_t lengthFrames = format->samples.size() / (std::size_t{format->channels} * format->bitsPerSample / 8);
  return std::make_unique<WavSource>(std::move(*converted), format->rate, lengthFrames);
}
