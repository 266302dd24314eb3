#pragma once
// A modal message box drawn with Xlib by a child process on a display connection of its own. It
// shares nothing with the caller's window system, and it never outlives the caller: the box is
// taken down when the caller stops waiting for it and when the caller dies.

enum class X11MessageBoxResult {
  Closed,       // the user closed it
  Interrupted,  // `interrupted` returned true while it was up; the box is gone
  NoDisplay,    // no X display could show it
};

// Waits for the box, asking `interrupted` (may be null) every 20 ms whether to give up on it.
X11MessageBoxResult RunX11MessageBox(const char* text, const char* caption, bool warning, bool (*interrupted)());
