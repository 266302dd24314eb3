#pragma once
// Melodies written as text: "E5:2 G5:2 -:4" is E5 for two steps, G5 for two, then a rest of four.

#include <string>
#include <vector>

struct MelodyNote {
  int start;   // in steps from the start of the phrase
  int midi;    // -1 for a rest
  int length;  // in steps
};

// Note name to MIDI number: "C4" = 60, "F#3", "Bb5".
int MidiFromName(const std::string& name);

// Throws std::invalid_argument on a malformed token.
std::vector<MelodyNote> ParseMelody(const std::string& text);
