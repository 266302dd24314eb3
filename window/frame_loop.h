#pragma once
// The show's entry once the setup dialog has closed: window, loading, the message pump, and one
// frame at a time the scenes of the moment the music has reached.
#include "window/gl_window.h"

extern bool Running;
extern bool Fullscreen;
extern bool MusicStarted;

int RunDemo(ModuleInstance instance);
void CheckEscape();
void RequestQuit(GLWindow* window);

// Reads the clock and draws what belongs to that moment; returns the frame's clock value (ms).
double DrawDemoFrame(GLWindow* window);
// Swaps the buffers and remembers the frame's clock value for the next time step.
void PresentDemoFrame(GLWindow* window, double frameTime);
// The scene routines for a music time: the timeline.
void RunTimeline(double musicTime, double timeStep);
// The timeline's row for a music time: 0 (logo) to 5 (credits), 6 from the end of the show on.
int TimelineRowFor(double musicTime);
