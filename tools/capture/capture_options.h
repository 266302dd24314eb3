#pragma once
// trov-capture's command line, read strictly and checked against what the tool can render and
// write before any work starts.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CaptureOptions {
  enum class Task { None, At, Sheet, Video, Bench, Help, Version };
  Task Job = Task::None;
  double At = 0;
  std::string Out;
  int Width = 800, Height = 600, Fps = 60;
  std::uint64_t Seed = 1;
  bool KeepAspect = false;
  std::optional<double> From, To;
};

// The options, or an exit with the reason and a hint (status 2) when they cannot be used.
CaptureOptions ParseCaptureOptions(int argc, char** argv);
// Leaves like a refused option: the reason on one line, a hint on the next, status 2.
// Says why the arguments are refused, as a bad option's message; the caller exits with 2.
void SayRefusal(const std::string& why);
// SayRefusal, then exit with 2: for the options read before any work has begun.
[[noreturn]] void RefuseOptions(const std::string& why);

// The latest moment (ms of the music) that the show draws at `fps`, sure to lie in front of the
// timeline's end whatever frame the music starts on.
double LastMomentDrawn(int fps);
// The moments of the contact sheet, on the show's axis; the creak lasts `creakMs`.
std::vector<double> SheetMoments(double creakMs);

extern const char kCaptureUsage[];
