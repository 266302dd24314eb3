#pragma once
// Shared state of the null implementation of the platform layer.
#include <string>

#include "platform/platform.h"

struct PlatformWindow {
  WindowProcedure Procedure = nullptr;
  void* UserData = nullptr;
  std::string Title;
  std::uint32_t Style = 0;
  std::uint32_t ExStyle = 0;
  Rect Outer{};
  bool Shown = false;
  bool PixelFormatSet = false;
};

struct PlatformContext {
  PlatformWindow* Window;
};

struct PlatformIcon {
  std::string Name;
};

namespace null_platform {

bool IsLive(WindowHandle window);
bool OpenGLAvailable();
// The borders around a decorated window's client area: the same as the SDL backend's.
Rect FrameOf(std::uint32_t style);

}  // namespace null_platform
