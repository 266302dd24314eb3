/*
 * Creates and destroys the OpenGL window, switching the display for full screen and putting it
 * back afterwards. Creation goes from display mode to window, device context, pixel format and
 * render context, and any failure unwinds what exists so far. Init.IsFullScreen is the shared
 * record of whether the display was switched: creation clears it when the switch is refused, and
 * teardown restores the display by it. The viewport functions need a current render context and
 * confine the picture to a centred 4:3 area when the aspect is kept.
 */
#include "show/gl_window.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>

// The mode in force before the switch to full screen, read just before it and applied again at
// teardown. There is one for the whole program, so a second full-screen window would overwrite it.
DisplaySettings SavedDisplayMode{};

namespace {

constexpr char kModeSwitchFailed[] = "Mode Switch Failed.\nRunning In Windowed Mode.";
constexpr std::uint16_t kPixelFormatRequestSize = 40;  // the size of the original platform's record
constexpr std::uint8_t kDepthBits = 16;

PixelFormatRequest PixelFormatFor(const GLWindowInit& init) {
  PixelFormatRequest request{};
  request.Size = kPixelFormatRequestSize;
  request.Version = 1;
  request.Flags = kPixelDrawToWindow | kPixelSupportOpenGL | kPixelDoubleBuffer;
  request.PixelType = kPixelTypeRgba;
  request.ColorBits = static_cast<std::uint8_t>(init.BitsPerPixel);
  request.DepthBits = kDepthBits;
  request.LayerType = kMainPlane;
  return request;
}

// Undoes what a failed creation made, newest first.
bool FailCreation(GLWindow* window) {
  // Creation can stop at any step, so each handle is tested. A render context that gets here
  // failed to become current, so it need not be detached first. The handles are nulled so that a
  // later DestroyGLWindow skips them.
  if (window->RenderContext) {
    DeleteRenderContext(window->RenderContext);
    window->RenderContext = nullptr;
  }
  if (window->DeviceContext) {
    ReleaseDeviceContext(window->Handle, window->DeviceContext);
    window->DeviceContext = nullptr;
  }
  if (window->Handle) {
    DestroyPlatformWindow(window->Handle);
    window->Handle = nullptr;
  }
  // A switched display would otherwise stay switched, with the pointer hidden.
  if (window->Init.IsFullScreen) {
    ChangeDisplaySettings(&SavedDisplayMode, 0);
    ShowPointer(true);
  }
  return false;
}

}  // namespace

bool CreateGLWindow(GLWindow* window) {
  GLWindowInit& init = window->Init;
  const PixelFormatRequest request = PixelFormatFor(init);
  Rect rect{0, 0, init.Width, init.Height};
  std::uint32_t style = kStyleOverlappedWindow;
  std::uint32_t exStyle = kStyleExAppWindow;

  if (init.IsFullScreen) {
    // Has to come before the switch; afterwards the current settings would be the new mode.
    EnumerateDisplaySettings(kCurrentSettings, &SavedDisplayMode);
    if (SwitchDisplayMode(init.Width, init.Height, init.BitsPerPixel, init.RefreshRate)) {
      ShowPointer(false);
      style = kStylePopup;
      exStyle |= kStyleExTopmost;
    } else {
      // The outer size, not the client area, is then the request.
      ShowMessageBox(nullptr, kModeSwitchFailed, "Error", kMessageBoxOk | kMessageBoxIconWarning);
      // Teardown must neither restore a display that was not switched nor show a pointer that was
      // not hidden.
      init.IsFullScreen = false;
    }
  } else {
    // Grows the rectangle by the frame so that the client area gets the requested size. The left
    // and top may turn negative, so the size below is taken from differences.
    AdjustWindowRectangle(&rect, kStyleOverlappedWindow, false, kStyleExAppWindow);
  }

  window->Handle = CreatePlatformWindow(exStyle, init.AppInfo->ClassName, init.Title, style, 0, 0,
                                        rect.Right - rect.Left, rect.Bottom - rect.Top, init.AppInfo->Instance, window);
  if (!window->Handle) return FailCreation(window);
  window->DeviceContext = GetDeviceContext(window->Handle);
  if (!window->DeviceContext) return FailCreation(window);
  const int format = ChoosePixelFormatFor(window->DeviceContext, &request);
  if (format == 0 || !SetPixelFormatOf(window->DeviceContext, format, &request)) return FailCreation(window);
  window->RenderContext = CreateRenderContext(window->DeviceContext);
  if (!window->RenderContext) return FailCreation(window);
  // ResizeViewport below issues OpenGL calls, which need a current context.
  if (!MakeRenderContextCurrent(window->DeviceContext, window->RenderContext)) return FailCreation(window);

  ShowPlatformWindow(window->Handle, kShowNormal);
  window->IsVisible = true;
  ResizeViewport(init, init.Width, init.Height);
  std::memset(window->KeyTable, 0, sizeof *window->KeyTable);
  window->PreviousTime = static_cast<double>(TickCount());
  return true;
}

// Works from the inside out: the render context is detached before it is deleted, and the device
// context is released while its window still exists. The display goes back to its old mode last,
// once the window is gone.
bool DestroyGLWindow(GLWindow* window) {
  if (window->Handle) {
    if (window->DeviceContext) {
      MakeRenderContextCurrent(window->DeviceContext, nullptr);
      if (window->RenderContext) {
        DeleteRenderContext(window->RenderContext);
        window->RenderContext = nullptr;
      }
      ReleaseDeviceContext(window->Handle, window->DeviceContext);
      window->DeviceContext = nullptr;
    }
    DestroyPlatformWindow(window->Handle);
    window->Handle = nullptr;
  }
  if (window->Init.IsFullScreen) {
    ChangeDisplaySettings(&SavedDisplayMode, 0);
    ShowPointer(true);
  }
  return true;
}

bool SwitchDisplayMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel, std::int32_t refreshRate) {
  DisplaySettings settings{};
  settings.Size = kDisplaySettingsSize;
  settings.Width = static_cast<std::uint32_t>(width);
  settings.Height = static_cast<std::uint32_t>(height);
  settings.BitsPerPixel = static_cast<std::uint32_t>(bitsPerPixel);
  settings.Frequency = static_cast<std::uint32_t>(refreshRate);
  // Names the members the display is to apply.
  settings.Fields = kFieldWidth | kFieldHeight | kFieldBitsPerPixel | kFieldFrequency;
  return ChangeDisplaySettings(&settings, kChangeFullscreen) == kChangeSuccessful;
}

// Fits viewport and projection to a client area of this size. From here on width and height are
// those of the picture, so 1280 x 1024 with the aspect kept gives a 1280 x 960 viewport 32 pixels
// up.
void ResizeViewport(const GLWindowInit& init, std::int32_t width, std::int32_t height) {
  const Rect area = PictureArea(init.KeepAspect, width, height);
  width = area.Right - area.Left;
  height = area.Bottom - area.Top;
  glViewport(area.Left, area.Top, width, height);
  if (init.KeepAspect) {
    // The viewport does not limit glClear; the scissor keeps the scenes' clears out of the bars.
    glScissor(area.Left, area.Top, width, height);
    glEnable(GL_SCISSOR_TEST);
  }
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A client area dragged to zero height would make the aspect undefined.
  gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height > 0 ? height : 1), 1.0, 100.0);
  // Leaves the modelview matrix selected, so later transforms do not land in the projection.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// Gives the picture's place in the frame, centred. The values go to glViewport, which counts from
// the lower left, so Top holds the lower edge. With the aspect kept, 1920 x 1080 is too wide (5760
// > 4320): the width becomes 4321 / 3 = 1440 and the result is {240, 0, 1680, 1080}.
Rect PictureArea(bool keepAspect, std::int32_t width, std::int32_t height) {
  if (!keepAspect) return {0, 0, width, height};
  // The long side of the frame shrinks to the short side's 4:3 match, rounded to whole pixels.
  const std::int64_t w = width, h = height;
  const std::int32_t pictureWidth = static_cast<std::int32_t>(w * 3 > h * 4 ? (h * 4 + 1) / 3 : w);
  const std::int32_t pictureHeight = static_cast<std::int32_t>(w * 3 > h * 4 ? h : (w * 3 + 2) / 4);
  // An odd remainder is halved downwards, so the spare pixel ends up at the right or the top.
  const std::int32_t left = (width - pictureWidth) / 2, bottom = (height - pictureHeight) / 2;
  return {left, bottom, left + pictureWidth, bottom + pictureHeight};
}

// Blackens the whole frame, picture included, so it must run before a frame's scenes are drawn, as
// DrawDemoFrame does.
void ClearPictureBars(bool keepAspect) {
  if (!keepAspect) return;
  // Saves the clear colour and the scissor state, so the scenes find both as they left them.
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glPopAttrib();
}
