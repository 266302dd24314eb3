#pragma once
// The frame loop's body: one turn of the window's message pump, and one frame at a time the scenes
// of the moment the music has reached.
#include "show/run_state.h"

// What one turn of the pump did.
enum class FrameTurn {
  Drew,        // the messages were handled, then a frame was drawn and swapped
  Hidden,      // the messages were handled; the window is minimised, so nothing was drawn
  Quit,        // the pump took the quit message: the run is over
  SwitchMode,  // the pump took the quit message of a switch between full screen and a window
};

// Hands the window its waiting messages; with none left and the window visible, draws one frame.
// The quit message stops the turn: the run's Running or Fullscreen then says what comes next.
// Never waits: a hidden window leaves waiting for its next message to the caller.
FrameTurn RunFrameTurn(DemoRun& run);

// Asks for the end of the run when Escape is down or was pressed since the last frame.
void CheckEscape(DemoRun& run);
// Reads the clock and draws what belongs to that moment; returns the frame's clock value (ms).
double DrawDemoFrame(DemoRun& run);
// Swaps the buffers and remembers the frame's clock value for the next time step.
void PresentDemoFrame(GLWindow& window, double frameTime);
