// The program entry: the command line, the setup dialog, then the show.
#include <cctype>
#include <cstdio>
#include <exception>
#include <string>

#include "app/command_line.h"
#include "platform/platform.h"
#include "platform/signals.h"
#ifdef _WIN32
#include "setup/win32_setup_dialog.h"
#else
#include "setup/demo_setup_dialog.h"
#endif
#include "setup/display_mode_list.h"
#include "show/frame_loop.h"
#include "show/launch_settings.h"

namespace {

// The mode the dialog preselects when the display offers it, unless the command line names one.
void PresetMode(const CommandLine& line, LaunchSettings* settings) {
  const RequestedMode mode = line.Mode.value_or(RequestedMode{1024, 768, 60, 32});
  settings->Width = mode.Width;
  settings->Height = mode.Height;
  settings->BitsPerPixel = mode.BitsPerPixel;
  settings->RefreshRate = mode.RefreshRate;
}

// Lives until the process ends.
TVorklanDemoSetup& CreateSetupDialog(const CommandLine& line) {
  auto* dialog = new TVorklanDemoSetup;
  dialog->label("THE TROV   -   By Vorklan");
  PresetMode(line, dialog);
  dialog->PresetCheckBoxes(!line.NoVerticalSync, line.Windowed.value_or(false));
  VorklanDemoSetup = dialog;
  return *dialog;
}

// What "Demo!" would start with, the dialog untouched but for the options. A mode named on the
// command line is asked for as it is, listed or not.
void SettleWithoutDialog(const CommandLine& line) {
  auto* settings = new LaunchSettings;
  PresetMode(line, settings);
  settings->VerticalSync = !line.NoVerticalSync;
  settings->Windowed = line.Windowed.value_or(false);
  if (!line.Mode && !TakeListedMode(FillModeList(PlatformDisplay(), *settings), settings)) {
    if (!settings->Windowed) {
      std::string why = EmptyModeListReason(PlatformDisplay());
      why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
      std::fprintf(stderr, "trov: %s; playing in a window\n", why.c_str());
    }
    settings->Windowed = true;
  }
  VorklanDemoSetup = settings;
}

// One line instead of a toolkit's bare error, pointing to the way to watch the show headless.
int ReportNoDisplay(const std::string& why) {
  std::fprintf(stderr, "trov: %s; trov-capture renders the show headless to PNG or video.\n", why.c_str());
  return 2;
}

int Refuse(const std::string& why) {
  std::fprintf(stderr, "trov: %s\nTry 'trov --help' for more information.\n", why.c_str());
  return 2;
}

bool AsksForSettings(const CommandLine& line) { return line.Windowed || line.Mode || line.NoVerticalSync; }

}  // namespace

int main(int argc, char** argv) {
  CatchQuitSignals();
  const CommandLine line = ParseCommandLine(argc, argv);
  switch (line.Do) {
    case CommandLine::Action::Help: std::fputs(kUsage, stdout); return 0;
    case CommandLine::Action::Version: std::printf("trov %s\n", TROV_VERSION); return 0;
    case CommandLine::Action::Refuse: return Refuse(line.Error);
    case CommandLine::Action::Run: break;
  }
  DemoOptions.Mute = line.Mute;
  DemoOptions.KeepAspect = line.KeepAspect;
  if (const char* why = MissingDisplayReason()) return ReportNoDisplay(why);
  try {
    std::string why;
    if (line.NoDialog) {
      SettleWithoutDialog(line);
    } else if (OpenSetupDialogDisplay(&why)) {
      RunSetupDialog(CreateSetupDialog(line));
    } else if (!why.empty()) {
      return ReportNoDisplay(why);
    } else if (AsksForSettings(line)) {
      // Without X (Wayland alone) there is no dialog: the options, or else the show's own defaults.
      SettleWithoutDialog(line);
    }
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
