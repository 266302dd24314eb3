#pragma once
// The show's window class and its window procedure: keys into the key table, size changes into
// the viewport, a close request or the toggle message into the end of the pump.
#include <cstdint>

#include "platform/platform.h"
#include "show/gl_window.h"

bool RegisterDemoWindowClass(ApplicationInfo* appInfo);
MessageResult DemoWindowProc(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
