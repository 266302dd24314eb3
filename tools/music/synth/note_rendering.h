#pragma once
// What every instrument's note rendering shares: timing, panning, end fades, seeded noise.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "tools/common/seeded_random.h"
#include "tools/music/synth/dsp.h"
#include "tools/music/synth/note_event.h"
#include "tools/music/synth/stereo_buffer.h"

inline double Seconds(double beats) { return beats * 60.0 / 140.0; }

// Calls `sample(t)` for each frame of `seconds` from the note's start; `sample` returns the frame.
template <typename Sample>
inline void RenderFrames(StereoBuffer& out, long start, double seconds, Sample sample) {
  const long frames = static_cast<long>(seconds * kSampleRate);
  const long last = std::min<long>(frames, static_cast<long>(out.Frames()) - start);
  for (long i = 0; i < last; ++i) {
    const auto [left, right] = sample(static_cast<double>(i) / kSampleRate);
    out.Add(start + i, left, right);
  }
}

// Equal-power pan gains, -1 left .. 1 right.
struct Pan {
  explicit Pan(double pan) {
    const double angle = (pan + 1.0) * 0.25 * std::numbers::pi;
    left = std::cos(angle);
    right = std::sin(angle);
  }
  std::pair<double, double> operator()(double value) const { return {value * left, value * right}; }
  double left, right;
};

// A short fade at the end of a one-shot, so a cut tail never clicks.
inline double EndFade(double t, double seconds) { return std::clamp((seconds - t) / 0.01, 0.0, 1.0); }

inline SeededRandom NoteNoise(const NoteEvent& note, uint64_t instrument) {
  return SeededRandom(static_cast<uint64_t>(SampleAtBeat(note.beat)) * 0x100000001B3ull + instrument);
}
