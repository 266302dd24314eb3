// XM (and whatever else libxmp reads) rendered tick by tick, so each tick's order and row can be
// tied to the frames it produced.
#include <xmp.h>

#include <algorithm>
#include <cstring>

#include "audio/sound_source.h"

namespace {

class ModuleSource final : public SoundSource {
 public:
  ModuleSource(xmp_context context, bool loop) : context_(context), loop_(loop) {
    xmp_module_info info;
    xmp_get_module_info(context_, &info);
    globalVolume_ = static_cast<std::uint32_t>(std::clamp(info.mod->gvl, 0, 64));
    if (info.num_sequences > 0) {
      lengthFrames_ = static_cast<std::uint64_t>(info.seq_data[0].duration) * kSoundOutputRate / 1000;
    }
  }
  ~ModuleSource() override {
    xmp_end_player(context_);
    xmp_release_module(context_);
    xmp_free_context(context_);
  }
  ModuleSource(const ModuleSource&) = delete;
  ModuleSource& operator=(const ModuleSource&) = delete;

  std::uint32_t Read(std::int16_t* out, std::uint32_t frames) override {
    std::uint32_t done = 0;
    readRows_ = {};
    while (done < frames && (tickFramesLeft_ > 0 || RenderTick())) {
      if (done == 0) {
        readRows_.first = tickOrderRow_;
      } else if (tickCursor_ == frame_.buffer && tickOrderRow_ != readRows_.first) {
        readRows_.changeFrame = done;
        readRows_.next = tickOrderRow_;
      }
      const std::uint32_t n = std::min(tickFramesLeft_, frames - done);
      std::memcpy(out + 2 * done, tickCursor_, n * 4u);
      tickCursor_ += 2 * n;
      tickFramesLeft_ -= n;
      done += n;
    }
    if (tickFramesLeft_ == 0) RenderTick();  // look ahead, so the end is known now
    return done;
  }

  bool AtEnd() const override { return ended_ && tickFramesLeft_ == 0; }

  // libxmp seeks by order only; just the start can be reached exactly.
  bool Seek(std::uint64_t outputFrame) override {
    if (outputFrame != 0) return false;
    xmp_end_player(context_);
    ended_ = xmp_start_player(context_, kSoundOutputRate, 0) != 0;
    tickFramesLeft_ = 0;
    tickOrderRow_ = 0;
    readRows_ = {};
    return !ended_;
  }

  std::uint32_t Rate() const override { return kSoundOutputRate; }
  std::uint64_t LengthFrames() const override { return lengthFrames_; }
  SoundRowSpan LastReadRows() const override { return readRows_; }
  std::uint32_t InitialGlobalVolume() const override { return globalVolume_; }

 private:
  // A module without the loop flag ends where libxmp would wrap around to its restart position.
  bool RenderTick() {
    if (ended_) return false;
    if (xmp_play_frame(context_) != 0) {
      ended_ = true;
      return false;
    }
    xmp_get_frame_info(context_, &frame_);
    // A tick of no frames (a module without tempo, say) is followed only by more of them.
    if ((!loop_ && frame_.loop_count > 0) || frame_.buffer_size < 4) {
      ended_ = true;
      return false;
    }
    tickCursor_ = static_cast<const std::int16_t*>(frame_.buffer);
    tickFramesLeft_ = static_cast<std::uint32_t>(frame_.buffer_size) / 4u;
    tickOrderRow_ = static_cast<std::uint32_t>(frame_.pos & 0xFFFF) | static_cast<std::uint32_t>(frame_.row & 0xFFFF)
                                                                          << 16;
    return true;
  }

  xmp_context context_;
  bool loop_;
  bool ended_ = false;
  std::uint32_t globalVolume_ = 64;
  std::uint64_t lengthFrames_ = 0;
  xmp_frame_info frame_{};
  const std::int16_t* tickCursor_ = nullptr;
  std::uint32_t tickFramesLeft_ = 0;
  std::uint32_t tickOrderRow_ = 0;
  SoundRowSpan readRows_;
};

}  // namespace

std::unique_ptr<SoundSource> OpenModuleSource(const void* data, std::uint32_t length, bool loop) {
  if (data == nullptr || length == 0) return nullptr;
  xmp_context context = xmp_create_context();
  if (context == nullptr) return nullptr;
  if (xmp_load_module_from_memory(context, data, static_cast<long>(length)) != 0) {
    xmp_free_context(context);
    return nullptr;
  }
  if (xmp_start_player(context, kSoundOutputRate, 0) != 0) {
    xmp_release_module(context);
    xmp_free_context(context);
    return nullptr;
  }
  return std::make_unique<ModuleSource>(context, loop);
}
