#pragma once
// Shared helpers of the native Windows backend. Our handles are the system's own, cast: the show
// never looks inside them.
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace win32_platform {

inline HWND Native(WindowHandle window) { return reinterpret_cast<HWND>(window); }
inline WindowHandle Ours(HWND window) { return reinterpret_cast<WindowHandle>(window); }
inline HDC NativeDc(DeviceContextHandle dc) { return reinterpret_cast<HDC>(dc); }

// Our strings are UTF-8; the system's wide calls take UTF-16.
std::wstring Widen(std::string_view text);

// Every top-level window of ours, for messages sent to all of them.
void ForEachWindow(void (*visit)(HWND window));

}  // namespace win32_platform
