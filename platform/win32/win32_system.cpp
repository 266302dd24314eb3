// Message boxes, the tick count, icons and the display check on Windows.
#include <windows.h>

#include "platform/win32/win32_internal.h"

namespace {

MessageBoxObserver g_observer = nullptr;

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

// Windows always has its desktop to show windows on.
const char* MissingDisplayReason() { return nullptr; }
