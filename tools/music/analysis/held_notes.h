#pragma once
// Notes that a tracker module leaves keyed on across a pattern boundary, read from its pattern
// data as libxmp loaded it.

#include <xmp.h>

#include <vector>

struct HeldNote {
  int order;  // the order position whose pattern ends with the note still keyed on
  int channel;
  int note;        // libxmp's note number (1 = C-0)
  int instrument;  // 1-based
  bool continues;  // the next pattern starts nothing new in that channel, so the note sounds on
};

// A note of a looping sample is keyed on until a key-off or cut, or until a new note replaces it;
// a one-shot sample ends by itself.
std::vector<HeldNote> NotesHeldAtPatternEnds(const xmp_module& module);
