#pragma once
// Drums and the effects of the scene changes. Each renders one hit, added into a bus; noise is
// seeded from the hit's start, so every hit sounds the same on every run.

#include "tools/music/synth/note_event.h"
#include "tools/music/synth/stereo_buffer.h"

void RenderKick(const NoteEvent& note, StereoBuffer& out);
// A muffled kick for the intro and the credits, its body settling on the note's pitch.
void RenderSoftPulse(const NoteEvent& note, StereoBuffer& out);
void RenderClap(const NoteEvent& note, StereoBuffer& out);
void RenderSnare(const NoteEvent& note, StereoBuffer& out);
void RenderRim(const NoteEvent& note, StereoBuffer& out);  // a woody click for the lighter beat
void RenderClosedHat(const NoteEvent& note, StereoBuffer& out);
void RenderOpenHat(const NoteEvent& note, StereoBuffer& out);
void RenderRide(const NoteEvent& note, StereoBuffer& out);
void RenderCrash(const NoteEvent& note, StereoBuffer& out);

// A noise riser over the note's length, a reversed-cymbal swell ending on the note's end, and a
// low boom for the drop.
void RenderRiser(const NoteEvent& note, StereoBuffer& out);
void RenderSwell(const NoteEvent& note, StereoBuffer& out);
void RenderBoom(const NoteEvent& note, StereoBuffer& out);
