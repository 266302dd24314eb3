/*
 * Builds the table of full-screen modes the user can pick from and copies a picked row back into
 * the launch settings. FillModeList offers the display's own modes first, then, if its test
 * answers mean anything, a set of low resolutions; AddDisplayMode filters both. The rows and their
 * count are shared globals that only grow here: a second fill adds to the first, with repeats
 * refused. When the table stays empty, EmptyModeListReason asks the display again to find out why.
 */
#include "setup/display_mode_list.h"

#include <cstdio>

DisplayModeEntry DisplayModes[kMaxDisplayModes];
// Rows 0 to DisplayModeCount - 1 are filled; the count doubles as the index of the next free row.
std::int32_t DisplayModeCount = 0;

namespace {

constexpr std::uint16_t kFallbackDepths[] = {8, 15, 16, 24, 32};
constexpr std::uint16_t kFallbackResolutions[][2] = {
    {320, 200}, {320, 240}, {320, 350}, {320, 400}, {320, 480}, {360, 200},
    {360, 240}, {360, 350}, {360, 400}, {360, 480}, {400, 300}, {512, 384},
};
constexpr std::uint32_t kProbedFrequencies[] = {50, 60, 70, 75, 80};
constexpr std::uint32_t kModeFields = kFieldBitsPerPixel | kFieldWidth | kFieldHeight | kFieldFrequency;
constexpr std::uint32_t kFullScreenTest = kChangeTest | kChangeFullscreen;

// Pairs each resolution with each depth, 12 x 5 = 60 rows, depth changing fastest: 320 x 200 at 8,
// 15, 16, 24 and 32 bits, then 320 x 240. kFallbackModeCount has to agree with that product when
// either list changes.
constexpr std::array<FallbackMode, kFallbackModeCount> MakeFallbackModes() {
  std::array<FallbackMode, kFallbackModeCount> rows{};
  std::size_t row = 0;
  for (const auto& resolution : kFallbackResolutions)
    for (std::uint16_t depth : kFallbackDepths) rows[row++] = {resolution[0], resolution[1], depth};
  return rows;
}

bool TableFull() { return DisplayModeCount >= kMaxDisplayModes; }

// All four values count, so the same size and depth at 60 and at 75 Hz makes two rows.
bool IsListed(const DisplaySettings& s) {
  for (std::int32_t i = 0; i < DisplayModeCount; ++i) {
    const DisplayModeEntry& row = DisplayModes[i];
    if (row.Width == s.Width && row.Height == s.Height && row.BitsPerPixel == s.BitsPerPixel &&
        row.RefreshRate == s.Frequency)
      return true;
  }
  return false;
}

// Does not check for room itself: the caller must have ruled out a full table. The caption puts
// the rate before the depth, as in "640 x 480 x 60 Hz, 32 bpp".
void AppendRow(const DisplaySettings& s) {
  DisplayModeEntry& row = DisplayModes[DisplayModeCount++];
  row.Width = static_cast<std::uint16_t>(s.Width);
  row.Height = static_cast<std::uint16_t>(s.Height);
  row.BitsPerPixel = static_cast<std::uint16_t>(s.BitsPerPixel);
  row.RefreshRate = static_cast<std::uint16_t>(s.Frequency);
  // snprintf cuts the text to the caption's capacity.
  std::snprintf(row.Caption, sizeof row.Caption, "%d x %d x %d Hz, %d bpp", static_cast<int>(s.Width),
                static_cast<int>(s.Height), static_cast<int>(s.Frequency), static_cast<int>(s.BitsPerPixel));
}

void AddEnumeratedModes(DisplayModeSource& display, DisplaySettings* record) {
  for (std::int32_t n = 0; display.EnumerateSettings(n, record); ++n) {
    AddDisplayMode(display, *record);
    if (TableFull()) return;
  }
}

// A display that claims to accept a 42 x 37 mode accepts anything, so its answers to the
// fallback probes would mean nothing.
bool DisplayTestsAreTrustworthy(DisplayModeSource& display, DisplaySettings record) {
  // The record came in by value, so the absurd size stays out of the one the probes use next.
  record.BitsPerPixel = 8;
  record.Width = 42;
  record.Height = 37;
  record.Frequency = 50;
  record.Fields = kModeFields;
  return display.ChangeSettings(&record, kFullScreenTest) != kChangeSuccessful;
}

void ProbeFallbackModes(DisplayModeSource& display, DisplaySettings* record) {
  for (const FallbackMode& mode : FallbackModes) {
    // Only saves pointless probing; AddDisplayMode refuses rows by itself if the table fills up
    // between two frequencies.
    if (TableFull()) return;
    record->Size = kDisplaySettingsSize;
    record->Width = mode.Width;
    record->Height = mode.Height;
    record->BitsPerPixel = mode.BitsPerPixel;
    record->Fields = kModeFields;
    for (std::uint32_t frequency : kProbedFrequencies) {
      record->Frequency = frequency;
      AddDisplayMode(display, *record);
    }
  }
}

// The last match wins: with a wanted rate of 0, which accepts any rate, and rows at 60 and then 75
// Hz, the 75 Hz row is chosen. Without a match, or with an empty table, the result is 0.
int PreselectedRow(const LaunchSettings& wanted) {
  int selected = 0;
  for (std::int32_t i = 0; i < DisplayModeCount; ++i) {
    const DisplayModeEntry& row = DisplayModes[i];
    if (row.Width == wanted.Width && row.Height == wanted.Height && row.BitsPerPixel == wanted.BitsPerPixel &&
        (row.RefreshRate == wanted.RefreshRate || wanted.RefreshRate == 0))
      selected = i;
  }
  return selected;
}

// Passes the calls straight to the platform; the list code knows only the DisplayModeSource
// interface, so another source can take its place.
class SystemDisplay final : public DisplayModeSource {
 public:
  bool EnumerateSettings(std::int32_t modeNumber, DisplaySettings* settings) override {
    return EnumerateDisplaySettings(modeNumber, settings);
  }
  std::int32_t ChangeSettings(const DisplaySettings* settings, std::uint32_t flags) override {
    return ChangeDisplaySettings(settings, flags);
  }
};

}  // namespace

const std::array<FallbackMode, kFallbackModeCount> FallbackModes = MakeFallbackModes();

DisplayModeSource& PlatformDisplay() {
  // Built on the first call and shared by all callers, who must not delete it.
  static SystemDisplay display;
  return display;
}

bool AddDisplayMode(DisplayModeSource& display, const DisplaySettings& settings) {
  if (TableFull()) return false;
  // Frequencies 0 and 1 stand for the hardware's default rate: not a mode one can pick.
  if (settings.BitsPerPixel < 8 || settings.Frequency < 50) return false;
  // The cheap checks come first, so the display is asked only about modes that could really become
  // a new row.
  if (IsListed(settings)) return false;
  const DisplaySettings copy = settings;
  if (display.ChangeSettings(&copy, kFullScreenTest) != kChangeSuccessful) return false;
  AppendRow(settings);
  return true;
}

int FillModeList(DisplayModeSource& display, const LaunchSettings& wanted) {
  DisplaySettings record{};
  record.Size = kDisplaySettingsSize;
  // Runs before the probes so that the display's own modes get the lower rows and the first claim
  // on the limited space.
  AddEnumeratedModes(display, &record);
  if (DisplayTestsAreTrustworthy(display, record)) ProbeFallbackModes(display, &record);
  return PreselectedRow(wanted);
}

bool TakeListedMode(int row, LaunchSettings* settings) {
  // Also catches -1 for no selection, and row 0 of an empty table; the settings are then left
  // untouched.
  if (row < 0 || row >= DisplayModeCount) return false;
  settings->Width = DisplayModes[row].Width;
  settings->Height = DisplayModes[row].Height;
  settings->BitsPerPixel = DisplayModes[row].BitsPerPixel;
  settings->RefreshRate = DisplayModes[row].RefreshRate;
  return true;
}

// Meant for an empty table: it looks only at what the display lists, not at the rows. The limit of
// 50 must stay equal to the one in AddDisplayMode, or the reason given would not fit the refusal.
// The texts are literals, so the caller never frees them.
const char* EmptyModeListReason(DisplayModeSource& display) {
  DisplaySettings record{};
  record.Size = kDisplaySettingsSize;
  bool anyMode = false, anyRate = false;
  for (std::int32_t n = 0; display.EnumerateSettings(n, &record); ++n) {
    anyMode = true;
    anyRate = anyRate || record.Frequency >= 50;
  }
  if (!anyMode) return "The display lists no modes";
  if (!anyRate) return "The display reports no refresh rate";
  return "The display refuses every full-screen mode";
}
