// The program entry: the command line, the setup dialog, then the show.
#include <cctype>
#include <cstdio>
#include <exception>
#include <optional>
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
#include "show/demo.h"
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
  return *dialog;
}

// What "Demo!" would start with, the dialog untouched but for the options. A mode named on the
// command line is asked for as it is, listed or not.
LaunchSettings SettleWithoutDialog(const CommandLine& line) {
  LaunchSettings settings;
  PresetMode(line, &settings);
  settings.VerticalSync = !line.NoVerticalSync;
  settings.Windowed = line.Windowed.value_or(false);
  if (!line.Mode && !TakeListedMode(FillModeList(PlatformDisplay(), settings), &settings)) {
    if (!settings.Windowed) {
      std::string why = EmptyModeListReason(PlatformDisplay());
      why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
      std::fprintf(stderr, "trov: %s; playing in a window\n", why.c_str());
    }
    settings.Windowed = true;
  }
  return settings;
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

// The dialog is laid out in pixels of a 96 dpi desktop: on a larger scale the system draws it
// larger, while the show's window, made after, stays one pixel per pixel.
struct ScopedSystemScaledWindows {
  ScopedSystemScaledWindows() { BeginSystemScaledWindows(); }
  ~ScopedSystemScaledWindows() { EndSystemScaledWindows(); }
  ScopedSystemScaledWindows(const ScopedSystemScaledWindows&) = delete;
  ScopedSystemScaledWindows& operator=(const ScopedSystemScaledWindows&) = delete;
};

}  // namespace

int main(int argc, char** argv) {
  ConnectStandardStreams();  // what follows writes to the console the program was started from
  CatchQuitSignals();
  const CommandLine line = ParseCommandLine(argc, argv);
  switch (line.Do) {
    case CommandLine::Action::Help: std::fputs(kUsage, stdout); return 0;
    case CommandLine::Action::Version: std::printf("trov %s\n", TROV_VERSION); return 0;
    case CommandLine::Action::Refuse: return Refuse(line.Error);
    case CommandLine::Action::Run: break;
  }
  const ShowOptions options{line.Mute, line.KeepAspect};
  if (const char* why = MissingDisplayReason()) return ReportNoDisplay(why);
  try {
    std::string why;
    std::optional<LaunchSettings> settled;
    const LaunchSettings* settings = nullptr;  // none: the show's own defaults
    if (line.NoDialog) {
      settings = &settled.emplace(SettleWithoutDialog(line));
    } else if (OpenSetupDialogDisplay(&why)) {
      TVorklanDemoSetup* dialog;
      {
        const ScopedSystemScaledWindows scaled;
        dialog = &CreateSetupDialog(line);
        RunSetupDialog(*dialog);
      }
      settings = dialog;
    } else if (!why.empty()) {
      return ReportNoDisplay(why);
    } else if (AsksForSettings(line)) {
      // Without X (Wayland alone) there is no dialog: the options, or else the show's own defaults.
      settings = &settled.emplace(SettleWithoutDialog(line));
    }
    RunDemo(CurrentModuleInstance(), settings, options);
  } catch (const std::exception& error) {
    // A load error the show lets pass ends up here, its window, sound and class already torn down
    // by their owners, the desktop's display mode with them.
    ShowMessageBox(nullptr, error.what(), "Error", kMessageBoxOk | kMessageBoxIconWarning);
    ShutdownPlatform();
    return 1;
  }
  ShutdownPlatform();
  return 0;
}
