#pragma once
// Finds a known drum sound near where it should be: for checking that the kicks of a decoded
// file lie on the beat grid of the show's clock. The rolling bass rises as steeply as the kick in
// the low band, so the kick is recognised by its own waveform rather than by a rise.

#include <cstddef>
#include <vector>

struct SoundMatch {
  long offset;         // frames from the expected position to where the sound starts
  double correlation;  // normalised cross-correlation there, -1..1
};

// The best match of `sound` in `mono` starting within `reach` frames of `expected`.
SoundMatch MatchSound(const std::vector<float>& mono, const std::vector<float>& sound, size_t expected, long reach);
