#pragma once
// The music runs at 140 beats per minute; every time constant of the show is a whole number of
// sixteenths.

constexpr double kSixteenth = 750.0 / 7.0;  // ms
constexpr double kBeat = 4 * kSixteenth;
constexpr double kBar = 16 * kSixteenth;

// N sixteenths in ms, rounded once: the double nearest N x 750/7.
constexpr double Sixteenths(int n) { return n * 750.0 / 7.0; }

// Milliseconds of main-music playback (of the creak while it plays), refreshed by the frame loop
// once per drawn frame.
extern double MusicTime;
