#include "show/run_state.h"

#include "platform/platform.h"
#include "show/gl_window.h"

bool Running = false;
bool Fullscreen = false;
bool MusicStarted = false;
GLWindow* MainWindow = nullptr;
KeyState* Keys = nullptr;

void RequestQuit(GLWindow* window) {
  PostWindowMessage(window->Handle, kMsgQuit, 0, 0);
  Running = false;
}
