#pragma once
// Which scene routines draw at a music time: one row per scene, bounded in sixteenths.

// Calls the scene routines of the row for the music time; false past the last row, where the show
// is over.
bool RunTimeline(double musicTime, double timeStep);
// Forgets which row ran last: a show starting over enters its first row anew.
void ResetTimeline();
// The timeline's row for a music time: 0 (logo) to 5 (credits), kShowOverRow from the end of the
// show on.
int TimelineRowFor(double musicTime);
constexpr int kShowOverRow = 6;
