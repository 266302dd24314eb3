#pragma once
// The instruments of the main music. Each renders one note, added into a bus.

#include <cstdint>

#include "synth/stereo_buffer.h"

struct NoteEvent {
    double beat = 0.0;        // start, in beats from the start of the piece
    double length = 0.25;     // in beats
    double pitch = 60.0;      // MIDI note number
    double velocity = 1.0;    // 0..1
    double pan = 0.0;         // -1 left .. 1 right
    double brightness = 0.5;  // how far the instrument's filter opens, 0..1
};

// Drums. Noise is seeded from the note's start so every hit is the same on every run.
void RenderKick(const NoteEvent& note, StereoBuffer& out);
void RenderSoftPulse(const NoteEvent& note, StereoBuffer& out);  // a muffled kick for the intro
void RenderClap(const NoteEvent& note, StereoBuffer& out);
void RenderSnare(const NoteEvent& note, StereoBuffer& out);
void RenderClosedHat(const NoteEvent& note, StereoBuffer& out);
void RenderOpenHat(const NoteEvent& note, StereoBuffer& out);
void RenderCrash(const NoteEvent& note, StereoBuffer& out);

// Effects for the scene changes: a noise riser over the note's length, a reversed-cymbal swell
// ending on the note's end, and a low boom for the drop.
void RenderRiser(const NoteEvent& note, StereoBuffer& out);
void RenderSwell(const NoteEvent& note, StereoBuffer& out);
void RenderBoom(const NoteEvent& note, StereoBuffer& out);

// Tonal voices.
void RenderBass(const NoteEvent& note, StereoBuffer& out);
void RenderPluck(const NoteEvent& note, StereoBuffer& out);
void RenderPad(const NoteEvent& note, StereoBuffer& out);

enum class LeadTimbre { Hook, Singing, Thin };
// `glideFrom` is the pitch the note slides from (0: none), for legato phrases.
void RenderLead(const NoteEvent& note, LeadTimbre timbre, double glideFrom, StereoBuffer& out);
