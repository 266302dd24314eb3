/*
 * Holds the chord table of the piece and answers two questions from it: which chord a bar has, and
 * which notes of a chord lie above a given pitch.
 */
#include "tools/music/synth/harmony.h"

#include <algorithm>

// Pitch classes count semitones from C = 0, so 9, 0, 4 are A, C, E; the bass root agrees, as 33 %
// 12 = 9.
const Chord kAm{{9, 0, 4}, 33}, kF{{5, 9, 0}, 29}, kC{{0, 4, 7}, 36}, kG{{7, 11, 2}, 31};
const Chord kDm{{2, 5, 9}, 38}, kE{{4, 8, 11}, 28};

const Chord& ChordOfBar(int bar) {
  static const std::vector<Chord> kBars = [] {
    std::vector<Chord> bars{kAm, kF, kC, kG,                                 // intro
                            kAm, kF, kC,                                     // door
                            kF,  kG, kE};                                    // figure
    for (int i = 0; i < 5; ++i) bars.insert(bars.end(), {kAm, kF, kC, kG});  // groove
    bars.insert(bars.end(), {kAm, kF});
    for (int i = 0; i < 3; ++i) bars.insert(bars.end(), {kDm, kAm, kF, kE});  // melodic section
    bars.insert(bars.end(), {kF, kE});
    bars.insert(bars.end(), {kAm, kAm, kF, kF, kDm, kE, kAm, kAm});  // outro: the hook at half speed, the cadence
    bars.insert(bars.end(), {kAm, kAm, kF, kC, kG});                 // a breath after the show, the coda
    return bars;
  }();
  // The table covers bars 0 to 58; later bars get A minor, and bar must not be negative.
  return bar < static_cast<int>(kBars.size()) ? kBars[static_cast<size_t>(bar)] : kAm;
}

std::vector<int> ChordTones(const Chord& chord, int lowest, int count) {
  std::vector<int> tones;
  for (int midi = lowest; static_cast<int>(tones.size()) < count; ++midi) {
    // For kAm from 60, four tones are 60, 64, 69, 72: ascending, not root first.
    if (std::find(chord.pitchClasses.begin(), chord.pitchClasses.end(), midi % 12) != chord.pitchClasses.end()) {
      tones.push_back(midi);
    }
  }
  return tones;
}
