// The program entry: the setup dialog, then the show.
#include <cstdio>
#include <exception>
#include <string>

#include "platform/platform.h"
#include "window/frame_loop.h"

int main() {
  try {
    RunDemo(CurrentModuleInstance());
  } catch (const std::exception& error) {
    // A load error the show lets pass ends up here: put the desktop back before saying so.
    RestoreDisplayForExit();
    ShowMessageBox(nullptr, error.what(), "Error", kMessageBoxOk | kMessageBoxIconWarning);
    ShutdownPlatform();
    return 1;
  }
  ShutdownPlatform();
  return 0;
}
