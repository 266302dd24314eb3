#pragma once
// The state of the show's run: whether it goes on, in which mode its next window is made, whether
// the main music has started, and the window and key table being run.
struct GLWindow;
struct KeyState;

extern bool Running;
extern bool Fullscreen;
extern bool MusicStarted;
extern GLWindow* MainWindow;  // set by InitializeDemo
extern KeyState* Keys;        // set by InitializeDemo

// Posts the quit message that ends the window's message pump and clears Running.
void RequestQuit(GLWindow* window);
