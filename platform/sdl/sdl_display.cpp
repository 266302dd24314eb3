// Display settings on SDL. SDL changes the display mode only for a full-screen window, so a mode
// switch is remembered here and taken on by the next pop-up window of that size; restoring the
// desktop mode takes full screen away again.
#include <csignal>
#include <optional>

#include "platform/sdl/sdl_internal.h"

namespace {

std::optional<SDL_DisplayMode> g_switchedMode;
int g_pointerCounter = 0;

std::uint32_t BitsPerPixelOf(Uint32 format) {
  // A 24-bit colour mode stored in four bytes is what the original platform calls 32 bits.
  return SDL_BYTESPERPIXEL(format) == 4 ? 32u : SDL_BITSPERPIXEL(format);
}

DisplaySettings SettingsOf(const SDL_DisplayMode& mode) {
  DisplaySettings s{};
  s.Size = kDisplaySettingsSize;
  s.Fields = kFieldBitsPerPixel | kFieldWidth | kFieldHeight | kFieldFrequency;
  s.BitsPerPixel = BitsPerPixelOf(mode.format);
  s.Width = static_cast<std::uint32_t>(mode.w);
  s.Height = static_cast<std::uint32_t>(mode.h);
  s.Frequency = static_cast<std::uint32_t>(mode.refresh_rate);
  return s;
}

bool ModeMatches(const SDL_DisplayMode& mode, const DisplaySettings& want) {
  const DisplaySettings have = SettingsOf(mode);
  if ((want.Fields & kFieldWidth) && want.Width != have.Width) return false;
  if ((want.Fields & kFieldHeight) && want.Height != have.Height) return false;
  if ((want.Fields & kFieldBitsPerPixel) && want.BitsPerPixel != have.BitsPerPixel) return false;
  // Frequencies 0 and 1 ask for the hardware's default rate.
  if ((want.Fields & kFieldFrequency) && want.Frequency > 1 && want.Frequency != have.Frequency) return false;
  return true;
}

std::optional<SDL_DisplayMode> ListedMode(const DisplaySettings& want) {
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) == 0 && ModeMatches(mode, want)) return mode;
  }
  return std::nullopt;
}

bool IsDesktopMode(const SDL_DisplayMode& mode) {
  SDL_DisplayMode desktop;
  return SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w == mode.w && desktop.h == mode.h &&
         desktop.refresh_rate == mode.refresh_rate && BitsPerPixelOf(desktop.format) == BitsPerPixelOf(mode.format);
}

void LeaveFullScreen() {
  for (PlatformWindow* w : window_emulation::Windows())
    if (w->Native && (SDL_GetWindowFlags(w->Native->Window) & SDL_WINDOW_FULLSCREEN))
      SDL_SetWindowFullscreen(w->Native->Window, 0);
}

void OnFatalSignal(int signal) {
  RestoreDisplayForExit();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void InstallFatalSignalHandlers() {
  // Best effort: a crash should not leave the desktop in the show's display mode. Handlers that
  // are already there (a sanitizer's) stay.
  for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
    struct sigaction old {};
    sigaction(signal, nullptr, &old);
    if (old.sa_handler == SIG_DFL) std::signal(signal, OnFatalSignal);
  }
}

}  // namespace

namespace sdl_platform {

bool EnsureVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  InstallFatalSignalHandlers();
  return true;
}

bool SwitchedModeFor(int width, int height, SDL_DisplayMode* mode) {
  if (!g_switchedMode || g_switchedMode->w != width || g_switchedMode->h != height) return false;
  *mode = *g_switchedMode;
  return true;
}

}  // namespace sdl_platform

bool EnumerateDisplaySettings(std::int32_t modeNumber, DisplaySettings* settings) {
  if (!sdl_platform::EnsureVideo()) return false;
  SDL_DisplayMode mode;
  if (modeNumber == kCurrentSettings) {
    if (g_switchedMode) mode = *g_switchedMode;
    else if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  } else if (modeNumber < 0 || SDL_GetDisplayMode(0, modeNumber, &mode) != 0) {
    return false;
  }
  *settings = SettingsOf(mode);
  return true;
}

std::int32_t ChangeDisplaySettings(const DisplaySettings* settings, std::uint32_t flags) {
  if (!sdl_platform::EnsureVideo()) return kChangeFailed;
  if (!settings) {  // back to the desktop
    g_switchedMode.reset();
    LeaveFullScreen();
    return kChangeSuccessful;
  }
  const std::optional<SDL_DisplayMode> mode = ListedMode(*settings);
  if (!mode) return kChangeBadMode;
  if (flags & kChangeTest) return kChangeSuccessful;
  if (IsDesktopMode(*mode)) {
    g_switchedMode.reset();
    LeaveFullScreen();
  } else {
    g_switchedMode = mode;
  }
  return kChangeSuccessful;
}

int ShowPointer(bool show) {
  g_pointerCounter += show ? 1 : -1;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(g_pointerCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return g_pointerCounter;
}

void RestoreDisplayForExit() {
  g_switchedMode.reset();
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  LeaveFullScreen();
  SDL_ShowCursor(SDL_ENABLE);
}

void ShutdownPlatform() {
  RestoreDisplayForExit();
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
