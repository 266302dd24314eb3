#pragma once
// The main music as notes: A minor at 140 beats per minute, 252 beats, its sections on the
// show's scene changes (beats 16, 28, 40, 128, 184; the show ends at 216, the tail fades by 252).

#include <vector>

#include "tools/music/synth/drums.h"
#include "tools/music/synth/effects.h"
#include "tools/music/synth/voices.h"

constexpr double kPieceBeats = 252.0;

struct LeadPart {
  LeadTimbre timbre;
  bool glide;
  std::vector<NoteEvent> notes;
};

struct Score {
  // Drums and effects.
  std::vector<NoteEvent> kicks, softPulses, claps, snares, rims, closedHats, openHats, crashes;
  std::vector<NoteEvent> risers, swells, booms;
  // Tonal parts.
  std::vector<NoteEvent> bass, plucks, pads;
  std::vector<LeadPart> leads;
  // What pumps the pads and the bass: every kick and soft pulse.
  std::vector<DuckTrigger> ducks;
  // The tail's fade to silence, in beats.
  double fadeStart = 0.0, fadeEnd = 0.0;
};

Score ComposeMainMusic();
