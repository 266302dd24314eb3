#pragma once
// The tonal voices. Each renders one note, added into a bus.

#include "tools/music/synth/note_event.h"
#include "tools/music/synth/stereo_buffer.h"

void RenderBass(const NoteEvent& note, StereoBuffer& out);
// A sine held on the chord's root under the rolling bass: one steady pitch for the bar's low end.
void RenderSub(const NoteEvent& note, StereoBuffer& out);
void RenderPluck(const NoteEvent& note, StereoBuffer& out);
void RenderPad(const NoteEvent& note, StereoBuffer& out);

enum class LeadTimbre { Hook, Singing, Thin, Glass };
// `glideFrom` is the pitch the note slides from (0: none), for legato phrases.
void RenderLead(const NoteEvent& note, LeadTimbre timbre, double glideFrom, StereoBuffer& out);
