#pragma once
// The show's entry once the setup dialog has closed: window, loading, the message pump, and one
// frame at a time the scenes of the moment the music has reached.
#include "show/gl_window.h"

int RunDemo(ModuleInstance instance);
void CheckEscape();

// Reads the clock and draws what belongs to that moment; returns the frame's clock value (ms).
double DrawDemoFrame(GLWindow* window);
// Swaps the buffers and remembers the frame's clock value for the next time step.
void PresentDemoFrame(GLWindow* window, double frameTime);
