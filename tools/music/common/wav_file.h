#pragma once
// RIFF WAVE, 16-bit PCM.

#include <cstdint>
#include <vector>

// Interleaved samples for `channels` channels.
std::vector<uint8_t> EncodeWav16(int sampleRate, int channels, const std::vector<int16_t>& samples);

// Scales [-1, 1] to 16 bits with rounding; values beyond are clipped.
std::vector<int16_t> ToPcm16(const std::vector<float>& samples);
