/*
 * Registers the window class and translates window messages into the show's own state: key flags,
 * visibility, viewport and quit requests. The procedure finds its GLWindow through the handle's
 * user data, which the create message fills in, so messages that arrive earlier go to the default
 * procedure.
 */
#include "show/window_procedure.h"

#include "assets/resource_names.h"
#include "show/run_state.h"

namespace {

constexpr std::uint32_t kWindowClassSize = 48;  // the size of the original platform's record
constexpr std::uintptr_t kBlackBrush = 12;      // the stock brush number of black

void SetKey(GLWindow* window, std::uintptr_t wParam, bool down) {
  const auto code = static_cast<std::intptr_t>(wParam);
  // The table has 256 entries; a code outside 0 to 255 would write past it.
  if (code < 0 || code > 255) return;
  window->KeyTable->Down[code] = down;
  // Key-up clears only the Down flag, so a quick tap of Escape stays recorded here.
  if (down && wParam == kKeyEscape) window->KeyTable->EscapePressed = true;
}

}  // namespace

bool RegisterDemoWindowClass(ApplicationInfo* appInfo) {
  WindowClass windowClass{};
  windowClass.Size = kWindowClassSize;
  windowClass.Style = kClassHorizontalRedraw | kClassVerticalRedraw | kClassOwnDeviceContext;
  windowClass.Procedure = DemoWindowProc;
  windowClass.Instance = appInfo->Instance;
  windowClass.Icon = LoadIconResource(appInfo->Instance, kIconResource.Name);
  windowClass.Background = kBlackBrush;
  windowClass.ClassName = appInfo->ClassName;
  if (!RegisterWindowClass(windowClass)) {
    ShowMessageBox(nullptr, "RegisterClassEx Failed!", "Error", kMessageBoxOk | kMessageBoxIconWarning);
    return false;
  }
  return true;
}

MessageResult DemoWindowProc(WindowHandle handle, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  auto* window = static_cast<GLWindow*>(GetWindowUserData(handle));
  switch (message) {
    case kMsgCreate:
      // The creation parameter has to be the GLWindow itself, since every later message casts the
      // stored pointer back to that type.
      SetWindowUserData(handle, reinterpret_cast<const CreationParameters*>(lParam)->CreateParam);
      return 0;
    case kMsgSize:
      if (!window) break;
      if (wParam == kSizeMinimized) {
        window->IsVisible = false;
        return 0;
      }
      if (wParam == kSizeRestored || wParam == kSizeMaximized) {
        window->IsVisible = true;
        // The new size is packed into lParam, width in the low 16 bits and height in the next 16:
        // 0x02580320 gives 800 by 600.
        ResizeViewport(window->Init, lParam & 0xFFFF, (lParam >> 16) & 0xFFFF);
        return 0;
      }
      break;
    case kMsgClose:
      if (!window) break;
      // Returning 0 keeps the default procedure from destroying the window here; it lives on until
      // the pump has stopped and its owner tears it down.
      RequestQuit(*window);
      return 0;
    case kMsgKeyDown:
    case kMsgKeyUp:
      if (!window) break;
      SetKey(window, wParam, message == kMsgKeyDown);
      return 0;
    case kMsgSysCommand:
      // Swallowing these two requests keeps the screen saver and the monitor's power saving from
      // interrupting the show.
      if (wParam == kSysCommandScreenSave || wParam == kSysCommandMonitorPower) return 0;
      break;
    case FullscreenToggleMessage:
      if (!window) break;
      RequestModeSwitch(*window);
      return 0;
    default: break;
  }
  return DefaultWindowProcedure(handle, message, wParam, lParam);
}
