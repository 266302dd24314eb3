// The program entry: the setup dialog, then the show.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/platform.h"
#include "setup/demo_setup_dialog.h"
#include "window/frame_loop.h"

namespace {

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

void CreateSetupDialog() {
  VorklanDemoSetup = new TVorklanDemoSetup;
  VorklanDemoSetup->label("THE TROV   -   By Vorklan");
  // The mode the dialog preselects when the display offers it.
  VorklanDemoSetup->Width = 1024;
  VorklanDemoSetup->Height = 768;
  VorklanDemoSetup->BitsPerPixel = 32;
  VorklanDemoSetup->RefreshRate = 60;
}

// One line instead of a toolkit's bare error, pointing to the way to watch the show headless.
int ReportNoDisplay(const std::string& why) {
  std::fprintf(stderr, "trov: %s; trov-capture renders the show headless to PNG or video.\n", why.c_str());
  return 2;
}

}  // namespace

int main() {
  if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
    return ReportNoDisplay("no display to show on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  try {
    if (OpenSetupDialogDisplay()) {
      CreateSetupDialog();
      RunSetupDialog();
    } else if (IsSet("DISPLAY")) {
      return ReportNoDisplay(std::string("cannot open the X display \"") + std::getenv("DISPLAY") + "\"");
    }
    // Without X (Wayland alone) there is no dialog, and the show runs with its own defaults.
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
