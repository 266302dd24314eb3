// Display modes on Windows: enumerated, tested and switched by the system. A switch made for full
// screen is undone on every way out: the show's own teardown, RestoreDisplayForExit, and a crash.
#include <windows.h>

#include "platform/win32/win32_internal.h"

namespace {

bool g_switched = false;
int g_pointerCounter = 0;
bool g_crashFilterInstalled = false;

// Runs for an exception nothing else handled. Continuing the search afterwards lets the system's
// usual crash handling go on, now on the restored desktop.
LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
  RestoreDisplayForExit();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

// Returns false once modeNumber passes the last mode, so a caller can count up from 0 until it
// fails; settings is then left untouched.
bool EnumerateDisplaySettings(std::int32_t modeNumber, DisplaySettings* settings) {
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  const DWORD number = modeNumber == kCurrentSettings ? ENUM_CURRENT_SETTINGS : static_cast<DWORD>(modeNumber);
  if (modeNumber < kCurrentSettings || !EnumDisplaySettingsW(nullptr, number, &mode)) return false;
  settings->Size = kDisplaySettingsSize;
  settings->Fields = mode.dmFields;
  settings->BitsPerPixel = mode.dmBitsPerPel;
  settings->Width = mode.dmPelsWidth;
  settings->Height = mode.dmPelsHeight;
  settings->DisplayFlags = mode.dmDisplayFlags;
  settings->Frequency = mode.dmDisplayFrequency;
  return true;
}

std::int32_t ChangeDisplaySettings(const DisplaySettings* settings, std::uint32_t flags) {
  if (!settings) {
    g_switched = false;
    return ChangeDisplaySettingsW(nullptr, 0);
  }
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  // Our field bits are the system's.
  mode.dmFields = settings->Fields & (DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY);
  mode.dmBitsPerPel = settings->BitsPerPixel;
  mode.dmPelsWidth = settings->Width;
  mode.dmPelsHeight = settings->Height;
  mode.dmDisplayFrequency = settings->Frequency;
  const LONG result = ChangeDisplaySettingsW(&mode, flags);
  // A test changes nothing on the screen, so it must not touch g_switched. A real switch without
  // CDS_FULLSCREEN clears it, and the exit path then leaves that mode alone.
  if (result == DISP_CHANGE_SUCCESSFUL && !(flags & CDS_TEST)) {
    g_switched = (flags & CDS_FULLSCREEN) != 0;
    if (g_switched && !g_crashFilterInstalled) {
      SetUnhandledExceptionFilter(OnCrash);
      g_crashFilterInstalled = true;
    }
  }
  return result;
}

// The system shows the pointer while its counter is 0 or more. Two hides from 0 give -2, and
// RestoreDisplayForExit then needs two shows to reach 0.
int ShowPointer(bool show) {
  g_pointerCounter = ShowCursor(show);
  return g_pointerCounter;
}

// May run more than once: after the first call g_switched is false and the counter is not
// negative, so a repeat does nothing.
void RestoreDisplayForExit() {
  if (g_switched) ChangeDisplaySettingsW(nullptr, 0);
  g_switched = false;
  while (g_pointerCounter < 0) g_pointerCounter = ShowCursor(TRUE);
}

void ShutdownPlatform() { RestoreDisplayForExit(); }
