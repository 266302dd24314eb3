/*
 * Wrappers over Xlib for code that holds the connection only as an untyped pointer, which is cast
 * back to Display here, so callers need no Xlib headers.
 */
#include "platform/x11_dialog.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>

void* OpenX11Display(std::string* name) {
  const char* value = std::getenv("DISPLAY");
  *name = value ? value : "";
  return name->empty() ? nullptr : XOpenDisplay(nullptr);
}

void MarkX11WindowAsDialog(void* connection, unsigned long window) {
  Display* display = static_cast<Display*>(connection);
  const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  const Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  // Format 32 makes Xlib read the data as C longs, whatever their size, so an Atom, itself an
  // unsigned long, can be passed by its address.
  XChangeProperty(display, window, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog),
                  1);
  // Motif hints: functions move | close, decorations border | title | menu.
  const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  // The leading 3 declares the next two words, functions and decorations, as valid.
  const long hints[5] = {1 | 2, 4 | 32, 2 | 8 | 16, 0, 0};
  XChangeProperty(display, window, motif, motif, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(hints), 5);
}

void SyncX11Display(void* display) { XSync(static_cast<Display*>(display), False); }

void DropX11ErrorHandler() { XSetErrorHandler(nullptr); }
