// Message boxes, the tick count, the timer's resolution, the console, icons and the display check
// on Windows.
#include <mmsystem.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "platform/win32/win32_internal.h"

namespace {

MessageBoxObserver g_observer = nullptr;
UINT g_timerPeriod = 0;                          // ms asked of timeBeginPeriod, 0 while nothing is asked
DPI_AWARENESS_CONTEXT g_outerScaling = nullptr;  // the thread's own, while scaled windows are made

// Per-thread awareness came with Windows 10 (1607): looked up, so the executable still starts on
// older ones.
DPI_AWARENESS_CONTEXT SetThreadScaling(DPI_AWARENESS_CONTEXT context) {
  using SetContext = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
  static const auto set = reinterpret_cast<SetContext>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext")));
  return set ? set(context) : nullptr;
}

// A standard handle the parent gave: a file, a pipe, or a console of its own.
bool Given(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

IconHandle LoadIconResource(ModuleInstance instance, const char* name) {
  const std::wstring wide = win32_platform::Widen(name);
  return reinterpret_cast<IconHandle>(LoadIconW(static_cast<HINSTANCE>(instance), wide.c_str()));
}

int ShowMessageBox(WindowHandle owner, const char* text, const char* caption, std::uint32_t style) {
  if (g_observer) {
    g_observer(text, caption, style);
    return IDOK;
  }
  return MessageBoxW(win32_platform::Native(owner), win32_platform::Widen(text).c_str(),
                     win32_platform::Widen(caption).c_str(), style);
}

void SetMessageBoxObserver(MessageBoxObserver observer) { g_observer = observer; }

std::uint32_t TickCount() { return GetTickCount(); }

bool BeginFineTimer() {
  TIMECAPS caps{};
  if (timeGetDevCaps(&caps, sizeof caps) != MMSYSERR_NOERROR) return false;
  const UINT period = std::max<UINT>(1, caps.wPeriodMin);
  if (timeBeginPeriod(period) != TIMERR_NOERROR) return false;
  g_timerPeriod = period;
  return true;
}

// Given back with the period that was asked for, as the system matches them.
void EndFineTimer() {
  if (g_timerPeriod == 0) return;
  timeEndPeriod(g_timerPeriod);
  g_timerPeriod = 0;
}

// A window keeps the awareness its thread had when it was made.
void BeginSystemScaledWindows() { g_outerScaling = SetThreadScaling(DPI_AWARENESS_CONTEXT_UNAWARE); }

void EndSystemScaledWindows() {
  if (g_outerScaling) SetThreadScaling(g_outerScaling);
  g_outerScaling = nullptr;
}

// A program of the desktop starts without a console; started from one, it writes there once it
// attaches. Streams the parent redirected (and Wine's, which go to its terminal) are kept.
void ConnectStandardStreams() {
  const bool output = Given(STD_OUTPUT_HANDLE), error = Given(STD_ERROR_HANDLE);
  if ((output && error) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!output && std::freopen("CONOUT$", "w", stdout)) std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (!error && std::freopen("CONOUT$", "w", stderr)) std::setvbuf(stderr, nullptr, _IONBF, 0);
}

// Windows always has its desktop to show windows on.
const char* MissingDisplayReason() { return nullptr; }
