// Display settings, message boxes, the tick count and icons in a page. The display is the
// screen the page is on; a full-screen mode of any size is granted, since the page shows the
// canvas full screen through the browser and scales it there. A message box is said in the page.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <optional>

#include "platform/platform.h"
#include "platform/resource_icon.h"

namespace {

std::optional<DisplaySettings> g_switchedMode;
int g_pointerCounter = 0;
MessageBoxObserver g_observer = nullptr;

// clang-format off
EM_JS(int, ScreenWidth, (), { return screen.width | 0; });
EM_JS(int, ScreenHeight, (), { return screen.height | 0; });
EM_JS(void, TellPage, (const char* caption, const char* text), {
  const report = Module["trovError"];
  const line = `${UTF8ToString(caption)}: ${UTF8ToString(text)}`;
  if (report) report(line); else console.error(line);
});
// clang-format on

DisplaySettings ScreenMode() {
  DisplaySettings s{};
  s.Size = kDisplaySettingsSize;
  s.Fields = kFieldBitsPerPixel | kFieldWidth | kFieldHeight | kFieldFrequency;
  s.BitsPerPixel = 32;
  s.Width = static_cast<std::uint32_t>(ScreenWidth());
  s.Height = static_cast<std::uint32_t>(ScreenHeight());
  s.Frequency = 60;
  return s;
}

}  // namespace

bool EnumerateDisplaySettings(std::int32_t modeNumber, DisplaySettings* settings) {
  if (modeNumber == kCurrentSettings) {
    *settings = g_switchedMode ? *g_switchedMode : ScreenMode();
    return true;
  }
  if (modeNumber != 0) return false;
  *settings = ScreenMode();
  return true;
}

std::int32_t ChangeDisplaySettings(const DisplaySettings* settings, std::uint32_t flags) {
  if (!settings) {
    g_switchedMode.reset();
    return kChangeSuccessful;
  }
  if (!(settings->Fields & kFieldWidth) || !(settings->Fields & kFieldHeight) || settings->Width == 0 ||
      settings->Height == 0)
    return kChangeBadMode;
  if (!(flags & kChangeTest)) {
    g_switchedMode = ScreenMode();
    g_switchedMode->Width = settings->Width;
    g_switchedMode->Height = settings->Height;
  }
  return kChangeSuccessful;
}

int ShowPointer(bool show) { return g_pointerCounter += show ? 1 : -1; }

int ShowMessageBox(WindowHandle, const char* text, const char* caption, std::uint32_t style) {
  if (g_observer) g_observer(text, caption, style);
  else TellPage(caption, text);
  return 1;
}

void SetMessageBoxObserver(MessageBoxObserver observer) { g_observer = observer; }

std::uint32_t TickCount() { return static_cast<std::uint32_t>(emscripten_get_now()); }

// The page's frames come from the browser, which sleeps for nobody; its output is the page's console.
bool BeginFineTimer() { return false; }
void EndFineTimer() {}
void ConnectStandardStreams() {}
void BeginSystemScaledWindows() {}
void EndSystemScaledWindows() {}

IconHandle LoadIconResource(ModuleInstance, const char* name) { return ResourceIcon(name); }

// The page cannot be there without a screen.
const char* MissingDisplayReason() { return nullptr; }

void RestoreDisplayForExit() {
  g_switchedMode.reset();
  g_pointerCounter = 0;
}

void ShutdownPlatform() { RestoreDisplayForExit(); }
