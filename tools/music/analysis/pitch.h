#pragma once
// Pitches in a spectrum: the power of each semitone, and the triad a passage sounds.

#include <string>
#include <vector>

double MidiFromHz(double hz);
// A note name from a MIDI number: 57 -> "A3".
std::string NoteName(int midi);

// Power within half a semitone of each MIDI note from `lowMidi` to `highMidi`, from a spectrum
// made by PowerSpectrum or FrameSpectrum.
std::vector<double> SemitonePowers(const std::vector<double>& spectrum, double rate, int lowMidi, int highMidi);

struct Triad {
  int root;  // pitch class, 0 = C
  bool minor;
  double match;  // cosine of the pitch-class profile with the triad's, 0..1
};
// The major or minor triad closest to the pitch classes of `semitones` (from SemitonePowers,
// starting at `lowMidi`), each note counted by its amplitude.
Triad ClosestTriad(const std::vector<double>& semitones, int lowMidi);
std::string TriadName(const Triad& triad);
