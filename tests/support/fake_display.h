#pragma once
// A display for the mode list and the setup form: it enumerates a given list, and its full-screen
// test accepts a given set, judged as the platform judges: the frequency counts only when the
// field mask names it and it is above 1.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/platform.h"
#include "setup/display_mode_list.h"

struct Mode {
  std::uint32_t Width, Height, BitsPerPixel, Frequency;
  bool operator==(const Mode&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Mode& m) {
  return out << m.Width << "x" << m.Height << "x" << m.BitsPerPixel << "@" << m.Frequency;
}

inline DisplaySettings Settings(const Mode& m, std::uint32_t displayFlags = 0) {
  DisplaySettings s{};
  s.Size = kDisplaySettingsSize;
  s.Fields = kFieldBitsPerPixel | kFieldWidth | kFieldHeight | kFieldFrequency;
  s.Width = m.Width;
  s.Height = m.Height;
  s.BitsPerPixel = m.BitsPerPixel;
  s.Frequency = m.Frequency;
  s.DisplayFlags = displayFlags;
  return s;
}

class FakeDisplay final : public DisplayModeSource {
 public:
  std::vector<DisplaySettings> Enumerated;
  std::vector<Mode> Accepted;
  bool AcceptsAnything = false;  // a display whose test cannot be trusted
  int EnumerateCalls = 0;

  bool EnumerateSettings(std::int32_t n, DisplaySettings* settings) override {
    ++EnumerateCalls;
    if (n < 0 || n >= static_cast<std::int32_t>(Enumerated.size())) return false;
    *settings = Enumerated[n];
    return true;
  }

  std::int32_t ChangeSettings(const DisplaySettings* s, std::uint32_t flags) override {
    EXPECT_EQ(flags, kChangeTest | kChangeFullscreen);
    if (AcceptsAnything) return kChangeSuccessful;
    const bool frequencyCounts = (s->Fields & kFieldFrequency) && s->Frequency > 1;
    for (const Mode& m : Accepted)
      if (m.Width == s->Width && m.Height == s->Height && m.BitsPerPixel == s->BitsPerPixel &&
          (!frequencyCounts || m.Frequency == s->Frequency))
        return kChangeSuccessful;
    return kChangeBadMode;
  }

  void Offers(const std::vector<Mode>& modes) {
    for (const Mode& m : modes) {
      Enumerated.push_back(Settings(m));
      Accepted.push_back(m);
    }
  }
};

// The program never empties the mode table; each test starts from a fresh one.
inline void ClearDisplayModes() {
  DisplayModeCount = 0;
  for (DisplayModeEntry& row : DisplayModes) row = {};
}
