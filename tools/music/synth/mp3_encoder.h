#pragma once
// MPEG-1 Layer III through libmp3lame: 192 kbit/s CBR, joint stereo, with the Xing/LAME info
// frame that tells gapless decoders the encoder delay and padding to remove.

#include <cstdint>
#include <vector>

#include "tools/music/synth/stereo_buffer.h"

// Throws std::runtime_error when LAME refuses the settings or the input.
std::vector<uint8_t> EncodeMp3(const StereoBuffer& audio);
