#pragma once
// Which scene routines draw at a music time: one row per scene, bounded in sixteenths.

// Calls the scene routines of the row for the music time, or asks to quit past the last row.
void RunTimeline(double musicTime, double timeStep);
// The timeline's row for a music time: 0 (logo) to 5 (credits), 6 from the end of the show on.
int TimelineRowFor(double musicTime);
