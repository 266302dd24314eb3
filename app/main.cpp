// The program entry: the setup dialog, then the show.
#include <cstdio>
#include <exception>
#include <string>

#include "platform/platform.h"
#include "setup/demo_setup_dialog.h"
#include "show/frame_loop.h"
#include "show/launch_settings.h"

namespace {

// Lives until the process ends.
TVorklanDemoSetup& CreateSetupDialog() {
  auto* dialog = new TVorklanDemoSetup;
  dialog->label("THE TROV   -   By Vorklan");
  // The mode the dialog preselects when the display offers it.
  dialog->Width = 1024;
  dialog->Height = 768;
  dialog->BitsPerPixel = 32;
  dialog->RefreshRate = 60;
  VorklanDemoSetup = dialog;
  return *dialog;
}

// One line instead of a toolkit's bare error, pointing to the way to watch the show headless.
int ReportNoDisplay(const std::string& why) {
  std::fprintf(stderr, "trov: %s; trov-capture renders the show headless to PNG or video.\n", why.c_str());
  return 2;
}

}  // namespace

int main() {
  if (const char* why = MissingDisplayReason()) return ReportNoDisplay(why);
  try {
    std::string why;
    if (OpenSetupDialogDisplay(&why)) {
      RunSetupDialog(CreateSetupDialog());
    } else if (!why.empty()) {
      return ReportNoDisplay(why);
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
