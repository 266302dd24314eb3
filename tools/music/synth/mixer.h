#pragma once
// Renders the score through the mix: buses, sidechain ducking, echo, reverb, master limiter.

#include <vector>

#include "tools/music/synth/score.h"
#include "tools/music/synth/stereo_buffer.h"

struct MixSettings {
  double masterGain = 0.5;
  double ceiling = 0.79;  // -2 dBFS: room for the MP3 encoder's overshoot under -1 dBTP
};

StereoBuffer RenderMainMusic(const Score& score, const MixSettings& settings = {});

// Each stem alone through its channel, echo, reverb, master gain and fade, without the limiter:
// for measuring the balance of the mix.
enum class Stem { Kick /* with the soft pulses and the boom */, Percussion, Effects, Bass, Pads, Plucks, Leads };
std::vector<StereoBuffer> RenderStems(const Score& score, const std::vector<Stem>& stems,
                                      const MixSettings& settings = {});
