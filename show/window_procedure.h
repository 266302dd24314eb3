#pragma once
// The show's window class and its window procedure: keys into the key table, size changes into
// the viewport, a close request or the toggle message into the end of the pump.
#include <cstdint>

#include "platform/platform.h"
#include "show/gl_window.h"

bool RegisterDemoWindowClass(ApplicationInfo* appInfo);

// Owns the registration of the show's window class: its destruction unregisters the class.
class ScopedDemoWindowClass {
 public:
  explicit ScopedDemoWindowClass(ApplicationInfo& appInfo)
      : appInfo_(appInfo), registered_(RegisterDemoWindowClass(&appInfo)) {}
  ~ScopedDemoWindowClass() {
    if (registered_) UnregisterWindowClass(appInfo_.ClassName, appInfo_.Instance);
  }
  ScopedDemoWindowClass(const ScopedDemoWindowClass&) = delete;
  ScopedDemoWindowClass& operator=(const ScopedDemoWindowClass&) = delete;
  bool Registered() const { return registered_; }

 private:
  ApplicationInfo& appInfo_;
  bool registered_;
};
MessageResult DemoWindowProc(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
