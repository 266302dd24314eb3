// Prints the figures by which we judge the show's sounds: loudness, sections, balance, width,
// timing, spectra; for the tracker tune also the notes left sounding at pattern boundaries.
//   analyze_sounds <resources dir> [music|tune|creak ...]
#include <cstdio>
#include <exception>
#include <set>
#include <string>

#include "tools/music/analysis/reports.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <resources dir> [music|tune|creak ...]\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  std::set<std::string> wanted(argv + 2, argv + argc);
  if (wanted.empty()) wanted = {"music", "tune", "creak"};
  try {
    if (wanted.count("tune")) ReportLoaderTune(dir + "/loader_tune.xm");
    if (wanted.count("creak")) ReportCreak(dir + "/creak.wav");
    if (wanted.count("music")) ReportMainMusic(dir + "/main_music.mp3");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
