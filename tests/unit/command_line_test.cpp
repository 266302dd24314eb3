/*
 * Checks the command-line parser through a table of argument strings. Parse splits a string into
 * words and builds an argv from them, and Summary turns the resulting CommandLine into one short
 * text, so a case is just an input and an expected string. A second test looks at the error text
 * of refused lines.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

CommandLine Parse(const std::string& arguments) {
  // The first word stands for the program's name, which the parser must skip: the empty line
  // expects "run", while a stray word such as "extra" is refused.
  std::vector<std::string> words = {"trov"};
  std::istringstream in(arguments);
  for (std::string word; in >> word;) words.push_back(word);
  // The pointers are collected only once words has stopped growing, since growth could move the
  // strings and leave them dangling. No null pointer ends the array, so the parser has to go by
  // the count.
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// What a line asks for, flattened so that one table holds every case.
std::string Summary(const CommandLine& line) {
  if (line.Do == CommandLine::Action::Help) return "help";
  if (line.Do == CommandLine::Action::Version) return "version";
  if (line.Do == CommandLine::Action::Refuse) return "refused";
  std::ostringstream out;
  out << "run";
  // Three outcomes: true, false, or unset when neither switch was given, which prints nothing.
  if (line.Windowed) out << (*line.Windowed ? " windowed" : " fullscreen");
  // The rate and depth are printed even when the line left them out, so the expected strings also
  // pin the defaults: "--mode 1024x768" becomes "1024x768@0:32".
  if (line.Mode)
    out << " " << line.Mode->Width << "x" << line.Mode->Height << "@" << line.Mode->RefreshRate << ":"
        << line.Mode->BitsPerPixel;
  if (line.NoVerticalSync) out << " no-vsync";
  if (line.NoDialog) out << " no-dialog";
  if (line.Mute) out << " mute";
  if (line.KeepAspect) out << " keep-aspect";
  return out.str();
}

TEST(CommandLine, EachLineReadsAsAUserMeansIt) {
  struct Case {
    const char* arguments;
    const char* expected;
  };
  // Several sizes sit on limits: 65535 is accepted and 65536 is not. 4294967312 is 2^32 + 16,
  // which would pass as a width of 16 if the parser wrapped at 32 bits.
  const Case cases[] = {
      {"", "run"},
      {"--help", "help"},
      {"-h", "help"},
      {"--version", "version"},
      {"--help --frobnicate", "help"},  // help wins, as in most programs
      {"--windowed", "run windowed"},
      {"--fullscreen", "run fullscreen"},
      {"--windowed --windowed", "run windowed"},
      {"--windowed --fullscreen", "refused"},
      {"--mode 1024x768", "run 1024x768@0:32"},
      {"--mode 800x600@75", "run 800x600@75:32"},
      {"--mode 640x480:16", "run 640x480@0:16"},
      {"--mode=1280x1024@60:24", "run 1280x1024@60:24"},
      {"--mode 1x1@1:8", "run 1x1@1:8"},
      {"--mode 65535x65535", "run 65535x65535@0:32"},
      {"--no-vsync --no-dialog --mute --keep-aspect", "run no-vsync no-dialog mute keep-aspect"},
      // Bad values: no hex, sign, blanks, overflow, zero, missing parts or impossible depths.
      {"--mode", "refused"},
      {"--mode 1024", "refused"},
      {"--mode 1024x", "refused"},
      {"--mode x768", "refused"},
      {"--mode 0x768", "refused"},
      {"--mode 0x10x768", "refused"},
      {"--mode +800x600", "refused"},
      {"--mode 800x-600", "refused"},
      {"--mode 65536x600", "refused"},
      {"--mode 4294967312x600", "refused"},
      {"--mode 800x600@", "refused"},
      {"--mode 800x600@0", "refused"},
      {"--mode 800x600:31", "refused"},
      {"--mode 800x600:32@60", "refused"},
      {"--mode 800x600@60:32junk", "refused"},
      {"--mode 800X600", "refused"},
      {"--frobnicate", "refused"},
      {"-w", "refused"},
      {"extra", "refused"},
  };
  for (const Case& c : cases) EXPECT_EQ(Summary(Parse(c.arguments)), c.expected) << "trov " << c.arguments;
}

TEST(CommandLine, ARefusalSaysWhatWasWrong) {
  // Only the offending text is searched for, so the rest of the message can be reworded freely.
  EXPECT_NE(Parse("--frobnicate").Error.find("--frobnicate"), std::string::npos);
  EXPECT_NE(Parse("--mode 800x600:31").Error.find("800x600:31"), std::string::npos);
  EXPECT_NE(Parse("--mode").Error.find("needs a value"), std::string::npos);
}

}  // namespace
