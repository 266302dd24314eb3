#pragma once
// The full-screen display modes the setup dialog offers: first what the display enumerates, then
// a fixed table of low resolutions probed at five refresh rates. Every candidate passes a
// full-screen test with the display before it is listed; rows are only ever appended.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"
#include "show/launch_settings.h"

constexpr std::int32_t kMaxDisplayModes = 500;
constexpr std::size_t kCaptionCapacity = 40;
constexpr std::size_t kFallbackModeCount = 60;

struct DisplayModeEntry {
  std::uint16_t Width;
  std::uint16_t Height;
  std::uint16_t BitsPerPixel;
  std::uint16_t RefreshRate;
  char Caption[kCaptionCapacity + 1];  // zero-terminated; the item shown in the list
};

struct FallbackMode {
  std::uint16_t Width;
  std::uint16_t Height;
  std::uint16_t BitsPerPixel;
};

extern DisplayModeEntry DisplayModes[kMaxDisplayModes];
extern std::int32_t DisplayModeCount;  // rows in use; never reset
extern const std::array<FallbackMode, kFallbackModeCount> FallbackModes;

// The display the modes are enumerated on and tested against; tests supply their own.
class DisplayModeSource {
 public:
  virtual ~DisplayModeSource() = default;
  // Mode number n of the display; false past the end.
  virtual bool EnumerateSettings(std::int32_t modeNumber, DisplaySettings* settings) = 0;
  // kChangeSuccessful when the display accepts the change (with kChangeTest: would accept it).
  virtual std::int32_t ChangeSettings(const DisplaySettings* settings, std::uint32_t flags) = 0;
};

// The default display of the platform.
DisplayModeSource& PlatformDisplay();

// Extends DisplayModes with the display's modes that are not listed yet and returns the row to
// preselect: the last one equal to the wanted mode, else row 0. A wanted refresh rate of 0 takes
// any rate.
int FillModeList(DisplayModeSource& display, const LaunchSettings& wanted);

// Copies the mode of a listed row into the settings, as "Demo!" does; false, leaving them as
// they are, when there is no such row (the list is empty).
bool TakeListedMode(int row, LaunchSettings* settings);

// Why the display gave the list no row, in a few words that begin a sentence.
const char* EmptyModeListReason(DisplayModeSource& display);

// Appends a row for the mode unless the table is full, the mode is out of range, already listed
// or refused by the display's full-screen test. True when a row was appended.
bool AddDisplayMode(DisplayModeSource& display, const DisplaySettings& settings);
