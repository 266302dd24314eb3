// The show as the program entry runs it once the setup dialog has closed, but with no dialog on
// the screen: without arguments there is no dialog object (the show's own defaults); with WIDTH
// HEIGHT BITS REFRESH the dialog object carries that mode for full screen. Every message box is
// also written to standard output, so a test can read what a box said.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/platform.h"
#include "platform/signals.h"
#include "show/demo.h"

namespace {

void EchoAndShow(const char* text, const char* caption, std::uint32_t style) {
  std::printf("message box \"%s\": %s\n", caption, text);
  std::fflush(stdout);
  SetMessageBoxObserver(nullptr);
  ShowMessageBox(nullptr, text, caption, style);
  SetMessageBoxObserver(EchoAndShow);
}

LaunchSettings FullScreenMode(char** mode) {
  LaunchSettings settings;
  settings.Width = std::atoi(mode[0]);
  settings.Height = std::atoi(mode[1]);
  settings.BitsPerPixel = std::atoi(mode[2]);
  settings.RefreshRate = std::atoi(mode[3]);
  return settings;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 1 && argc != 5) {
    std::fputs("usage: show_without_dialog [WIDTH HEIGHT BITS REFRESH]\n", stderr);
    return 2;
  }
  // As the program entry does: SIGINT and SIGTERM become a quit request the show takes.
  CatchQuitSignals();
  SetMessageBoxObserver(EchoAndShow);
  const LaunchSettings mode = argc == 5 ? FullScreenMode(argv + 1) : LaunchSettings{};
  try {
    RunDemo(CurrentModuleInstance(), argc == 5 ? &mode : nullptr, {});
  } catch (const std::exception& error) {
    std::fprintf(stderr, "show_without_dialog: %s\n", error.what());
    return 1;
  }
  ShutdownPlatform();
  return 0;
}
