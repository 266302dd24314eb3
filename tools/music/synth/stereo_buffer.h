#pragma once
// A stereo signal the length of the whole piece, and where notes land in it.

#include <cmath>
#include <cstddef>
#include <vector>

// 140 beats per minute at 44100 Hz: exactly 18900 samples a beat, 4725 a sixteenth.
constexpr long kSamplesPerBeat = 18900;

inline long SampleAtBeat(double beat) { return std::lround(beat * kSamplesPerBeat); }
inline double BeatAtSample(long sample) { return static_cast<double>(sample) / kSamplesPerBeat; }

struct StereoBuffer {
  explicit StereoBuffer(size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
  size_t Frames() const { return left.size(); }

  void Add(long frame, double leftValue, double rightValue) {
    if (frame < 0 || static_cast<size_t>(frame) >= Frames()) return;
    left[frame] += static_cast<float>(leftValue);
    right[frame] += static_cast<float>(rightValue);
  }

  std::vector<float> left;
  std::vector<float> right;
};
