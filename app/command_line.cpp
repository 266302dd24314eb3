/*
 * Turns the argument vector into a CommandLine, reading left to right and stopping at the first
 * help, version or refused argument. Accepted options only fill fields, so the action stays Run
 * unless one of those stops comes. A mode value goes through ReadMode, which cuts it at its
 * separators and has ReadWhole check each number; a failure there comes back as a refused line
 * with its message. Nothing here prints or exits, which is left to the caller.
 */
#include "app/command_line.h"

#include <charconv>
#include <string_view>

const char kUsage[] =
    "usage: trov [OPTION]...\n"
    "Plays The Trov, a real-time show by Vorklan, after a setup dialog that offers the display's\n"
    "full-screen modes. The options preset the dialog, or with --no-dialog start the show at once.\n"
    "\n"
    "  --windowed         run in a window\n"
    "  --fullscreen       run full screen (the default)\n"
    "  --mode WxH[@HZ][:BPP]\n"
    "                     the display mode, e.g. 1024x768@60:32 (any rate, 32 bits when left out)\n"
    "  --no-vsync         do not wait for the vertical retrace\n"
    "  --no-dialog        skip the dialog: its presets, or the options given, and start at once\n"
    "  --mute             play silently (the show keeps its pace)\n"
    "  --keep-aspect      keep the picture 4:3 inside a wider or taller window, with black bars\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Keys: Escape ends the show. `kill -USR1 PID` switches it between full screen and a window.\n"
    "Exit status: 0 when the show ends or the dialog is left, 1 on an error while loading,\n"
    "2 on a bad option or when there is no display (trov-capture draws the show without one).\n";

namespace {

// Digits only: no sign, no hex, no blanks, no overflow.
bool ReadWhole(std::string_view text, std::int32_t low, std::int32_t high, std::int32_t* value) {
  // from_chars would accept a leading minus for a signed type, so the first character must be a
  // digit.
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  // The digits must reach the end of the text, so "60Hz" fails. The value may already be written
  // when this returns false.
  return error == std::errc() && end == text.data() + text.size() && *value >= low && *value <= high;
}

bool IsColourDepth(std::int32_t bits) { return bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32; }

std::optional<RequestedMode> ReadMode(std::string_view text) {
  RequestedMode mode;
  const std::size_t x = text.find('x'), at = text.find('@'), colon = text.find(':');
  if (x == std::string_view::npos) return std::nullopt;
  // npos is the largest size, so the minimum is the first separator present, or npos when there is
  // none, and substr then stops at the end. In "1024x768@60:32" x is 4, at 8 and colon 11, giving
  // a height of 3 characters from 5.
  const std::size_t sizeEnd = std::min(at, colon);
  if (at != std::string_view::npos && colon != std::string_view::npos && colon < at) return std::nullopt;
  // An x behind a separator leaves that separator in the width text, which fails before the
  // height's length could wrap around.
  if (!ReadWhole(text.substr(0, x), 1, 65535, &mode.Width) ||
      !ReadWhole(text.substr(x + 1, sizeEnd - x - 1), 1, 65535, &mode.Height))
    return std::nullopt;
  if (at != std::string_view::npos && !ReadWhole(text.substr(at + 1, colon - at - 1), 1, 65535, &mode.RefreshRate))
    return std::nullopt;
  // Without a colon the default of 32 bits stays.
  if (colon != std::string_view::npos &&
      (!ReadWhole(text.substr(colon + 1), 1, 32, &mode.BitsPerPixel) || !IsColourDepth(mode.BitsPerPixel)))
    return std::nullopt;
  return mode;
}

CommandLine Refuse(std::string why) {
  CommandLine refused;
  refused.Do = CommandLine::Action::Refuse;
  refused.Error = std::move(why);
  return refused;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--help" || option == "-h") {
      // Later arguments are not looked at, but a bad one earlier has already been refused.
      line.Do = CommandLine::Action::Help;
      return line;
    } else if (option == "--version") {
      line.Do = CommandLine::Action::Version;
      return line;
    } else if (option == "--windowed" || option == "--fullscreen") {
      const bool windowed = option == "--windowed";
      // Repeating the same choice is accepted; only the opposite one is refused.
      if (line.Windowed && *line.Windowed != windowed) return Refuse("--windowed and --fullscreen exclude each other");
      line.Windowed = windowed;
    } else if (option == "--mode" || option.starts_with("--mode=")) {
      std::string_view value;
      if (option == "--mode") {
        if (i + 1 >= argc) return Refuse("--mode needs a value, WxH[@HZ][:BPP]");
        // Takes the next argument whatever it looks like, so "--mode --mute" is refused as a bad
        // mode.
        value = argv[++i];
      } else {
        value = option.substr(7);
      }
      // A later mode replaces an earlier one.
      line.Mode = ReadMode(value);
      if (!line.Mode)
        return Refuse("--mode wants WxH[@HZ][:BPP] (BPP 8, 15, 16, 24 or 32), not \"" + std::string(value) + "\"");
    } else if (option == "--no-vsync") {
      line.NoVerticalSync = true;
    } else if (option == "--no-dialog") {
      line.NoDialog = true;
    } else if (option == "--mute") {
      line.Mute = true;
    } else if (option == "--keep-aspect") {
      line.KeepAspect = true;
    } else if (option.starts_with("-")) {
      return Refuse("unknown option \"" + std::string(option) + "\"");
    } else {
      return Refuse("unexpected argument \"" + std::string(option) + "\"");
    }
  }
  return line;
}
