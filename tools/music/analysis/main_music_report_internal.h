#pragma once
// What the main music's report files share: the show's sections in beats, and the stems.

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "tools/music/analysis/measures.h"
#include "tools/music/synth/score.h"

constexpr size_t kBeatFrames = 18900;
constexpr int kShowEndBeat = 216;

struct Section {
  const char* name;
  int from, to;  // beats
};
constexpr std::array<Section, 7> kSections{{{"intro", 0, 16},
                                            {"door", 16, 28},
                                            {"figure", 28, 40},
                                            {"groove", 40, 128},
                                            {"melodic", 128, 184},
                                            {"outro", 184, 216},
                                            {"tail", 216, 252}}};
constexpr Section kGroove = kSections[3];

inline StereoSignal Beats(const StereoSignal& signal, double from, double to) {
  return signal.Slice(static_cast<size_t>(from * kBeatFrames), static_cast<size_t>(to * kBeatFrames));
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Each bus of the mix alone, re-synthesised from the generator without the limiter.
struct Stems {
  StereoSignal kick, percussion, drums, bass, pads, plucks, leads, effects;
  StereoSignal AllBut(const StereoSignal& leftOut) const;
};

// The ending and the loudness shape: where the music resolves, how it falls silent by the
// show's end, the breakdown and the climax, the bars' sameness, the sections by novelty, and
// the level the pole scene spins its balls by.
void PrintForm(const StereoSignal& music);
// The mix: the hook against the rest, the low end against the chords, the master's tilt and width.
void PrintMix(const StereoSignal& music, const Stems& stems, const Score& score);
