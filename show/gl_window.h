#pragma once
// The show's window: a double-buffered OpenGL window (full screen or windowed), the key table,
// viewport and projection, and teardown.
#include <cstdint>

#include "platform/platform.h"

struct ApplicationInfo {
  ModuleInstance Instance;
  const char* ClassName;
};

// One flag per virtual-key code, set from key-down to key-up.
struct KeyState {
  bool Down[256];
  // Set by an Escape key-down and kept until the frame loop acts on it, so that a press released
  // before the next frame begins, or made while the show was loading, still counts.
  bool EscapePressed;
};

struct GLWindowInit {
  ApplicationInfo* AppInfo;
  const char* Title;
  std::int32_t Width;
  std::int32_t Height;
  std::int32_t BitsPerPixel;
  bool IsFullScreen;  // cleared by CreateGLWindow when the mode switch is refused
  std::int32_t RefreshRate;
  bool VerticalSync;
  bool KeepAspect;  // a 4:3 picture with black bars inside a wider or taller frame
};

struct GLWindow {
  KeyState* KeyTable;
  WindowHandle Handle;
  DeviceContextHandle DeviceContext;
  RenderContextHandle RenderContext;
  GLWindowInit Init;
  bool IsVisible;
  double PreviousTime;  // clock value of the last drawn frame, ms
};

// The desktop's mode, saved before a full-screen switch and restored by DestroyGLWindow.
extern DisplaySettings SavedDisplayMode;

constexpr char kWindowTitle[] = "VORKLAN - TROV";
constexpr char kWindowClassName[] = "OpenGL";
constexpr std::uint32_t FullscreenToggleMessage = kMsgUser + 1;

bool CreateGLWindow(GLWindow* window);
bool DestroyGLWindow(GLWindow* window);

// Owns a window CreateGLWindow made: its destruction destroys the window and with it puts the
// desktop's display mode back, on every way out. A failed creation has undone itself.
class ScopedGLWindow {
 public:
  explicit ScopedGLWindow(GLWindow& window) : window_(window), open_(CreateGLWindow(&window)) {}
  ~ScopedGLWindow() {
    if (open_) DestroyGLWindow(&window_);
  }
  ScopedGLWindow(const ScopedGLWindow&) = delete;
  ScopedGLWindow& operator=(const ScopedGLWindow&) = delete;
  bool IsOpen() const { return open_; }

 private:
  GLWindow& window_;
  bool open_;
};

bool SwitchDisplayMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel, std::int32_t refreshRate);
void ResizeViewport(const GLWindowInit& init, std::int32_t width, std::int32_t height);

// Where the picture lies in a frame of that size, in OpenGL's window coordinates (bottom up): the
// whole frame, or with `keepAspect` the largest 4:3 rectangle in its middle.
Rect PictureArea(bool keepAspect, std::int32_t width, std::int32_t height);
// With `keepAspect`, paints the whole frame black, the bars beside the picture included; the
// scissor keeps the scenes' own clears inside the picture. Leaves every other state as it was.
void ClearPictureBars(bool keepAspect);
