/*
 * Maps spectrum bins to MIDI notes and matches the notes to a chord. SemitonePowers sums the bins
 * per note, and ClosestTriad folds those sums into twelve pitch classes and tries the 24 major and
 * minor triads.
 */
#include "tools/music/analysis/pitch.h"

#include <array>
#include <cmath>

double MidiFromHz(double hz) { return 69.0 + 12.0 * std::log2(hz / 440.0); }

std::string NoteName(int midi) {
  static const char* const kNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  return std::string(kNames[((midi % 12) + 12) % 12]) + std::to_string(midi / 12 - 1);
}

// Rounding gives each bin to its nearest note. Low notes can lie closer together than the bins, so
// some may receive nothing.
std::vector<double> SemitonePowers(const std::vector<double>& spectrum, double rate, int lowMidi, int highMidi) {
  const double binHz = rate / (2.0 * static_cast<double>(spectrum.size() - 1));
  std::vector<double> powers(static_cast<size_t>(highMidi - lowMidi + 1), 0.0);
  for (size_t k = 1; k < spectrum.size(); ++k) {
    const long note = std::lround(MidiFromHz(static_cast<double>(k) * binHz));
    if (note >= lowMidi && note <= highMidi) powers[static_cast<size_t>(note - lowMidi)] += spectrum[k];
  }
  return powers;
}

// The square root turns power into amplitude, so one strong note dominates less.
Triad ClosestTriad(const std::vector<double>& semitones, int lowMidi) {
  std::array<double, 12> profile{};
  for (size_t i = 0; i < semitones.size(); ++i)
    profile[static_cast<size_t>((lowMidi + static_cast<int>(i)) % 12)] += std::sqrt(semitones[i]);
  double norm = 0.0;
  for (double value : profile) norm += value * value;
  Triad best{0, false, -1.0};
  for (int root = 0; root < 12; ++root) {
    for (bool minor : {false, true}) {
      const double sum = profile[static_cast<size_t>(root)] +
                         profile[static_cast<size_t>((root + (minor ? 3 : 4)) % 12)] +
                         profile[static_cast<size_t>((root + 7) % 12)];
      // Cosine with a triad of three ones, whose length is sqrt(3). Equal C, E and G give 3 /
      // sqrt(9) = 1 for C major and 2 / 3 for A minor.
      const double match = norm > 0.0 ? sum / std::sqrt(3.0 * norm) : 0.0;
      // Ties keep the earlier triad, and silence gives C major with match 0.
      if (match > best.match) best = {root, minor, match};
    }
  }
  return best;
}

std::string TriadName(const Triad& triad) {
  static const char* const kNames[] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
  return std::string(kNames[triad.root]) + (triad.minor ? "m" : "");
}
