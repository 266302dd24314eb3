#pragma once
// Renders the score through the mix: buses, sidechain ducking, echo, reverb, the master's tone,
// a limiter on everything but the kick, and the master limiter.

#include <vector>

#include "tools/music/synth/score.h"
#include "tools/music/synth/stereo_buffer.h"

struct MixSettings {
  double masterGain = 1.1;
  double bandCeiling = 0.58;  // everything but the kick, where the score asks: 2.6 dB under the kick's peaks
  double ceiling = 0.78;      // true peak, -2.2 dBTP: the MP3 encoder overshoots by up to 0.9 dB
};

StereoBuffer RenderMainMusic(const Score& score, const MixSettings& settings = {});

// Each stem alone through its channel, echo, reverb, the master's tone, gain and level, and both
// limiters as the whole mix drives them, so that the stems add up to the mix: for measuring its
// balance.
enum class Stem { Kick /* with the soft pulses and the boom */, Percussion, Effects, Bass, Pads, Plucks, Leads };
std::vector<StereoBuffer> RenderStems(const Score& score, const std::vector<Stem>& stems,
                                      const MixSettings& settings = {});
