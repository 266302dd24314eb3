// One moment of the show drawn by the Windows build, its own window system and OpenGL, the way
// trov-capture --at draws it on Linux: the same offline show, the same frames at full size, so that
// the two pictures can be compared pixel by pixel.
//
// usage: frame_capture MS WIDTH HEIGHT OUT.png     (MS on the music's axis, 0 or later)
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/platform.h"
#include "tools/capture/frame_writer.h"
#include "tools/capture/offline_show.h"

namespace {

constexpr int kFps = 60;
constexpr std::uint64_t kSeed = 1;  // trov-capture's default

// The first frame at or after `at`, stepped as trov-capture steps towards it.
bool DrawMoment(OfflineShow& show, double at) {
  MomentStep step = MomentStep::Before;
  while (step == MomentStep::Before) step = show.StepTowards(at);
  return step == MomentStep::Reached;
}

int Capture(double at, int width, int height, const std::string& out) {
  OfflineShow show(width, height, kFps, kSeed, false);
  if (!show.Ok()) {
    std::fprintf(stderr, "frame_capture: cannot open an OpenGL window\n");
    return 1;
  }
  if (!DrawMoment(show, at)) {
    std::fprintf(stderr, "frame_capture: the show did not draw %.0f ms at full size\n", at);
    return 1;
  }
  if (!WriteRgbPng(out, width, height, show.ReadRgb())) {
    std::fprintf(stderr, "frame_capture: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: frame_capture MS WIDTH HEIGHT OUT.png\n");
    return 2;
  }
  const double at = std::atof(argv[1]);
  const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
  if (at < 0 || width <= 0 || height <= 0) {
    std::fprintf(stderr, "frame_capture: a moment of 0 ms or later and a size, please\n");
    return 2;
  }
  SetMessageBoxObserver([](const char* text, const char* caption, std::uint32_t) {
    std::fprintf(stderr, "frame_capture: %s: %s\n", caption, text);
  });
  int result = 1;
  try {
    result = Capture(at, width, height, argv[4]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "frame_capture: %s\n", error.what());
  }
  ShutdownPlatform();
  return result;
}
