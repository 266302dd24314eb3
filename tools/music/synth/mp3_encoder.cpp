/*
 * Feeds the two float channels to LAME in blocks, gathers the bytes in one vector, flushes the
 * encoder and then overwrites the start of the stream with the finished info frame. The settings
 * must precede lame_init_params, and the info frame must wait for the flush.
 */
#include "tools/music/synth/mp3_encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// Lets the unique_ptr close the encoder on return and on a throw alike.
struct LameDeleter {
  void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

constexpr int kChunkFrames = 8192;

}  // namespace

std::vector<uint8_t> EncodeMp3(const StereoBuffer& audio) {
  std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
  if (!lame) throw std::runtime_error("lame_init failed");
  lame_set_in_samplerate(lame.get(), 44100);
  lame_set_out_samplerate(lame.get(), 44100);
  lame_set_num_channels(lame.get(), 2);
  lame_set_mode(lame.get(), JOINT_STEREO);
  lame_set_VBR(lame.get(), vbr_off);
  lame_set_brate(lame.get(), 192);
  lame_set_quality(lame.get(), 2);
  lame_set_bWriteVbrTag(lame.get(), 1);
  if (lame_init_params(lame.get()) < 0) throw std::runtime_error("lame_init_params failed");

  std::vector<uint8_t> mp3;
  // LAME's worst case for n frames is 1.25 * n + 7200 bytes, here 17440; the flush fits in it too.
  std::vector<unsigned char> chunk(static_cast<size_t>(1.25 * kChunkFrames + 7200));
  for (size_t start = 0; start < audio.Frames(); start += kChunkFrames) {
    // The last block may be short: 20000 frames go in as 8192, 8192 and 3616.
    const int frames = static_cast<int>(std::min<size_t>(kChunkFrames, audio.Frames() - start));
    const int bytes = lame_encode_buffer_ieee_float(lame.get(), audio.left.data() + start, audio.right.data() + start,
                                                    frames, chunk.data(), static_cast<int>(chunk.size()));
    if (bytes < 0) throw std::runtime_error("lame_encode_buffer_ieee_float failed");
    // Zero bytes is normal, as LAME buffers input until a frame is full.
    mp3.insert(mp3.end(), chunk.begin(), chunk.begin() + bytes);
  }
  const int flushed = lame_encode_flush(lame.get(), chunk.data(), static_cast<int>(chunk.size()));
  if (flushed < 0) throw std::runtime_error("lame_encode_flush failed");
  mp3.insert(mp3.end(), chunk.begin(), chunk.begin() + flushed);

  // LAME left room for the info frame at the start; now that the stream is known, fill it in.
  std::vector<unsigned char> tag(2880);
  const size_t tagBytes = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
  // A size above the buffer's means LAME wrote nothing into it; the last test keeps the copy
  // inside the stream.
  if (tagBytes == 0 || tagBytes > tag.size() || tagBytes > mp3.size()) throw std::runtime_error("no LAME info frame");
  std::copy(tag.begin(), tag.begin() + static_cast<long>(tagBytes), mp3.begin());
  return mp3;
}
