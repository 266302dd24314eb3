#pragma once
// One note of the score, as every instrument receives it.

struct NoteEvent {
  double beat = 0.0;        // start, in beats from the start of the piece
  double length = 0.25;     // in beats
  double pitch = 60.0;      // MIDI note number
  double velocity = 1.0;    // 0..1
  double pan = 0.0;         // -1 left .. 1 right
  double brightness = 0.5;  // how far the instrument's filter opens, 0..1
};
