#pragma once
// Renders the score through the mix: buses, sidechain ducking, echo, reverb, master limiter.

#include "synth/score.h"
#include "synth/stereo_buffer.h"

struct MixSettings {
    double masterGain = 0.5;
    double ceiling = 0.841;  // -1.5 dBFS: room for the MP3 encoder's overshoot
};

StereoBuffer RenderMainMusic(const Score& score, const MixSettings& settings = {});
