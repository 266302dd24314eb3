/*
 * Slides a sound's waveform over the start positions around an expected one and keeps the best
 * correlation, whatever the level.
 */
#include "tools/music/analysis/sound_match.h"

#include <cmath>

SoundMatch MatchSound(const std::vector<float>& mono, const std::vector<float>& sound, size_t expected, long reach) {
  double soundEnergy = 0.0;
  for (float value : sound) soundEnergy += static_cast<double>(value) * value;
  SoundMatch best{0, -1.0};
  for (long offset = -reach; offset <= reach; ++offset) {
    const long start = static_cast<long>(expected) + offset;
    // Skips starts where the sound would not fit whole; if none fits, the result stays at offset 0
    // with correlation -1.
    if (start < 0 || static_cast<size_t>(start) + sound.size() > mono.size()) continue;
    double product = 0.0, energy = 0.0;
    for (size_t i = 0; i < sound.size(); ++i) {
      const double value = mono[static_cast<size_t>(start) + i];
      product += value * sound[i];
      energy += value * value;
    }
    const double correlation = energy > 0.0 ? product / std::sqrt(energy * soundEnergy) : 0.0;
    if (correlation > best.correlation) best = {offset, correlation};
  }
  return best;
}
