#pragma once
// The main music as notes: A minor at 140 beats per minute, 252 beats, its sections on the
// show's scene changes (beats 16, 28, 40, 128, 184). It resolves on beat 208 and is silent when
// the show ends at 216; a coda after that is heard only outside the show.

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
  std::vector<NoteEvent> kicks, softPulses, claps, snares, rims, closedHats, openHats, rides, crashes;
  std::vector<NoteEvent> risers, swells, booms;
  // Tonal parts.
  std::vector<NoteEvent> bass, subs, plucks, pads;
  std::vector<LeadPart> leads;
  // What pumps the pads and the bass: every kick and soft pulse.
  std::vector<DuckTrigger> ducks;
  // Where everything but the kick is held under the kick's peaks, in beats: the pole scene swings
  // its balls by the music's peak level, so the kick must lift it on every beat there.
  double kickOnTopFrom = 0.0, kickOnTopTo = 0.0;
  // The master's level over the piece: raised-cosine ramps between points in beats; two points on
  // one beat make a step. Before the first point and after the last, their level.
  struct LevelPoint {
    double beat, gain;
  };
  std::vector<LevelPoint> masterLevel;
};

// The master's level at `beat`, from the score's points.
double MasterLevelAt(const std::vector<Score::LevelPoint>& points, double beat);

Score ComposeMainMusic();
