#pragma once
// The main music's harmony: A minor, one chord per bar.

#include <array>
#include <vector>

struct Chord {
  std::array<int, 3> pitchClasses;  // root, third, fifth
  int bassRoot;                     // MIDI, in the rolling bass's octave
};

extern const Chord kAm, kF, kC, kG, kDm, kE;

// By bar (four beats): the groove on i-VI-III-VII, the melodic section on iv-i-VI-V, the credits
// closing iv-V-i on beat 208, and the coda after the show; A minor where nothing else is written.
const Chord& ChordOfBar(int bar);

// The chord's tones upward from `lowest`, `count` of them.
std::vector<int> ChordTones(const Chord& chord, int lowest, int count);
