// MP3 decoded by libmpg123 straight from the caller's bytes, gapless, as 16-bit stereo at 44100 Hz.
#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/sound_source.h"

namespace {

// The bytes stand in for a file: libmpg123 reads and seeks them through these callbacks.
struct MemoryFile {
  const unsigned char* data;
  std::size_t size;
  std::size_t offset;
};

ssize_t ReadMemory(void* handle, void* buffer, size_t bytes) {
  auto* file = static_cast<MemoryFile*>(handle);
  const std::size_t n = std::min(bytes, file->size - file->offset);
  std::memcpy(buffer, file->data + file->offset, n);
  file->offset += n;
  return static_cast<ssize_t>(n);
}

off_t SeekMemory(void* handle, off_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(handle);
  off_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<off_t>(file->offset);
  if (whence == SEEK_END) base = static_cast<off_t>(file->size);
  const off_t target = base + offset;
  if (target < 0 || target > static_cast<off_t>(file->size)) return -1;
  file->offset = static_cast<std::size_t>(target);
  return target;
}

class Mp3Source final : public SoundSource {
 public:
  Mp3Source(mpg123_handle* decoder, std::unique_ptr<MemoryFile> file, std::uint64_t lengthFrames, bool lengthIsExact,
            std::uint64_t promisedFrames)
      : decoder_(decoder),
        file_(std::move(file)),
        lengthFrames_(std::max(lengthFrames, promisedFrames)),
        lengthIsExact_(lengthIsExact),
        promisedFrames_(promisedFrames) {}
  ~Mp3Source() override {
    mpg123_close(decoder_);
    mpg123_delete(decoder_);
  }
  Mp3Source(const Mp3Source&) = delete;
  Mp3Source& operator=(const Mp3Source&) = delete;

  std::uint32_t Read(std::int16_t* out, std::uint32_t frames) override {
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    std::size_t filled = 0;
    const std::size_t wanted = std::size_t{frames} * 4;
    while (filled < wanted && !dry_) {
      std::size_t got = 0;
      const int result = mpg123_read(decoder_, bytes + filled, wanted - filled, &got);
      filled += got;
      if (result == MPG123_NEW_FORMAT) continue;
      if (result != MPG123_OK || got == 0) dry_ = true;
    }
    // Bytes that end before the length their header promises go on as silence up to it.
    const std::uint64_t at = frame_ + filled / 4;
    if (dry_ && at < promisedFrames_) {
      const std::size_t silence = std::min<std::uint64_t>(wanted - filled, (promisedFrames_ - at) * 4);
      std::fill_n(bytes + filled, silence, 0);
      filled += silence;
    }
    const auto framesRead = static_cast<std::uint32_t>(filled / 4);
    frame_ += framesRead;
    return framesRead;
  }

  // Only a scanned length is trusted to mark the end; otherwise the decoder has to run dry.
  bool AtEnd() const override {
    return (dry_ && frame_ >= promisedFrames_) || (lengthIsExact_ && frame_ >= lengthFrames_);
  }

  bool Seek(std::uint64_t outputFrame) override {
    if (mpg123_seek(decoder_, static_cast<off_t>(outputFrame), SEEK_SET) != static_cast<off_t>(outputFrame)) {
      return false;
    }
    frame_ = outputFrame;
    dry_ = false;
    return true;
  }

  std::uint32_t Rate() const override { return kSoundOutputRate; }
  std::uint64_t LengthFrames() const override { return lengthFrames_; }

 private:
  mpg123_handle* decoder_;
  std::unique_ptr<MemoryFile> file_;
  std::uint64_t lengthFrames_;
  bool lengthIsExact_;
  std::uint64_t promisedFrames_;  // 0 without a header that counts the frames
  std::uint64_t frame_ = 0;
  bool dry_ = false;  // the decoder has nothing more
};

// Whether the stream opens with a Xing or Info frame that counts its frames, as LAME writes: the
// length libmpg123 reports before a scan is then what the encoder promised, not a guess from the
// size of the bytes.
bool CountsItsFrames(const unsigned char* data, std::size_t size) {
  std::size_t at = 0;
  if (size >= 10 && std::memcmp(data, "ID3", 3) == 0) {
    at = 10 + (std::size_t{data[6]} << 21 | std::size_t{data[7]} << 14 | std::size_t{data[8]} << 7 | data[9]);
  }
  if (size < 4 || at > size - 4 || data[at] != 0xFF || (data[at + 1] & 0xE0) != 0xE0) return false;
  const bool mpeg1 = (data[at + 1] & 0x18) == 0x18;
  const bool mono = (data[at + 3] & 0xC0) == 0xC0;
  const std::size_t tag = at + 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
  if (size < 8 || tag > size - 8) return false;
  const bool named = std::memcmp(data + tag, "Xing", 4) == 0 || std::memcmp(data + tag, "Info", 4) == 0;
  return named && (data[tag + 7] & 1) != 0;
}

// Only 16-bit stereo at the output rate is allowed, so libmpg123 resamples an MP3 of another
// rate itself and the mixer never sees a different format.
bool ConfigureDecoder(mpg123_handle* decoder) {
  return mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_FORCE_STEREO | MPG123_QUIET, 0) == MPG123_OK &&
         mpg123_format_none(decoder) == MPG123_OK &&
         mpg123_format(decoder, kSoundOutputRate, MPG123_STEREO, MPG123_ENC_SIGNED_16) == MPG123_OK;
}

}  // namespace

std::unique_ptr<SoundSource> OpenMp3Source(const void* data, std::uint32_t length, bool prescan) {
  if (data == nullptr || length == 0) return nullptr;
  mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
  if (decoder == nullptr) return nullptr;
  auto file = std::make_unique<MemoryFile>(MemoryFile{static_cast<const unsigned char*>(data), length, 0});
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  const bool opened = ConfigureDecoder(decoder) &&
                      mpg123_replace_reader_handle(decoder, ReadMemory, SeekMemory, nullptr) == MPG123_OK &&
                      mpg123_open_handle(decoder, file.get()) == MPG123_OK &&
                      mpg123_getformat(decoder, &rate, &channels, &encoding) == MPG123_OK;
  const off_t promised = opened && CountsItsFrames(file->data, file->size) ? mpg123_length(decoder) : off_t{0};
  // With the pre-scan every frame is visited once, so the length is exact even without a tag.
  const off_t frames = opened && (!prescan || mpg123_scan(decoder) == MPG123_OK) ? mpg123_length(decoder) : off_t{-1};
  if (frames <= 0) {
    mpg123_close(decoder);
    mpg123_delete(decoder);
    return nullptr;
  }
  return std::make_unique<Mp3Source>(decoder, std::move(file), static_cast<std::uint64_t>(frames), prescan,
                                     static_cast<std::uint64_t>(std::max(promised, off_t{0})));
}
