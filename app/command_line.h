#pragma once
// The program's options: what the user asked for on the command line, or why it cannot be read.
#include <cstdint>
#include <optional>
#include <string>

struct RequestedMode {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t RefreshRate = 0;  // 0: any the display offers
  std::int32_t BitsPerPixel = 32;
};

struct CommandLine {
  enum class Action { Run, Help, Version, Refuse };
  Action Do = Action::Run;
  std::string Error;             // why it was refused
  std::optional<bool> Windowed;  // --windowed or --fullscreen; unset: as the dialog has it
  std::optional<RequestedMode> Mode;
  bool NoVerticalSync = false;
  bool NoDialog = false;
  bool Mute = false;
  bool KeepAspect = false;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

extern const char kUsage[];
