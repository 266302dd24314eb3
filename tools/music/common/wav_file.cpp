/*
 * Builds a complete WAV image in memory: a 44-byte header, then the samples in the order given.
 * ToPcm16 prepares the integers that EncodeWav16 takes.
 */
#include "tools/music/common/wav_file.h"

#include <algorithm>
#include <cmath>

#include "tools/music/common/byte_writer.h"

std::vector<uint8_t> EncodeWav16(int sampleRate, int channels, const std::vector<int16_t>& samples) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  const uint32_t blockAlign = static_cast<uint32_t>(channels * 2);
  ByteWriter out;
  out.Text("RIFF", 4);
  // The RIFF size leaves out the tag and itself: 44 header bytes less 8 is 36.
  out.U32(36 + dataBytes);
  out.Text("WAVE", 4);
  out.Text("fmt ", 4);
  out.U32(16);
  out.U16(1);  // PCM
  out.U16(static_cast<uint32_t>(channels));
  out.U32(static_cast<uint32_t>(sampleRate));
  out.U32(static_cast<uint32_t>(sampleRate) * blockAlign);
  out.U16(blockAlign);
  out.U16(16);
  out.Text("data", 4);
  out.U32(dataBytes);
  for (int16_t sample : samples) out.U16(static_cast<uint16_t>(sample));
  return out.Bytes();
}

std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
  std::vector<int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float value) {
    // Clamping before rounding keeps the result within 32767 of zero, which fits int16_t; 0.5
    // becomes 16384.
    const double scaled = std::lround(std::clamp(static_cast<double>(value), -1.0, 1.0) * 32767.0);
    return static_cast<int16_t>(scaled);
  });
  return pcm;
}
