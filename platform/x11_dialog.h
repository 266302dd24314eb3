#pragma once
// What a dialog toolkit on an X display leaves to Xlib. The toolkit's own display connection and
// window are passed as they are.
#include <string>

// Opens the X display that DISPLAY names; null when DISPLAY is unset or the display cannot be
// opened. `name` receives DISPLAY's value, empty when it is unset.
void* OpenX11Display(std::string* name);
// Asks the window manager for a dialog frame: no minimise, no maximise, no resizing.
void MarkX11WindowAsDialog(void* display, unsigned long window);
// Returns once the X server has done everything asked of it so far.
void SyncX11Display(void* display);
// Drops the process-wide Xlib error handler a toolkit installed, so that the next window system
// to start does not chain to it.
void DropX11ErrorHandler();
