// The show as the program entry runs it once the setup dialog has closed, but with no dialog on
// the screen: without arguments there is no dialog object (the show's own defaults); with WIDTH
// HEIGHT BITS REFRESH the dialog object carries that mode for full screen. Every message box is
// also written to standard output, so a test can read what a box said.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/platform.h"
#include "platform/signals.h"
#include "show/frame_loop.h"
#include "show/launch_settings.h"

namespace {

void EchoAndShow(const char* text, const char* caption, std::uint32_t style) {
  std::printf("message box \"%s\": %s\n", caption, text);
  std::fflush(stdout);
  SetMessageBoxObserver(nullptr);
  ShowMessageBox(nullptr, text, caption, style);
  SetMessageBoxObserver(EchoAndShow);
}

void ChooseMode(char** mode) {
  VorklanDemoSetup = new LaunchSettings;
  VorklanDemoSetup->Width = std::atoi(mode[0]);
  VorklanDemoSetup->Height = std::atoi(mode[1]);
  VorklanDemoSetup->BitsPerPixel = std::atoi(mode[2]);
  VorklanDemoSetup->RefreshRate = std::atoi(mode[3]);
  VorklanDemoSetup->Cancelled = false;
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
  if (argc == 5) ChooseMode(argv + 1);
  try {
    RunDemo(CurrentModuleInstance());
  } catch (const std::exception& error) {
    RestoreDisplayForExit();
    std::fprintf(stderr, "show_without_dialog: %s\n", error.what());
    return 1;
  }
  ShutdownPlatform();
  return 0;
}
