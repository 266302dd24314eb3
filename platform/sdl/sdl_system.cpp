// Message boxes, the tick count, icons and the display check on SDL.
#include <png.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/icon_file.h"
#include "platform/resources.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/signals.h"
#include "platform/x11_message_box.h"

namespace {

MessageBoxObserver g_observer = nullptr;

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// The largest image of an icon file whose images are stored as PNG.
SDL_Surface* DecodeIcon(std::span<const std::uint8_t> file) {
  std::span<const std::uint8_t> best;
  unsigned bestWidth = 0;
  for (const IconFileImage& entry : ReadIconFile(file)) {
    if (entry.Width <= bestWidth) continue;
    best = entry.Bytes;
    bestWidth = entry.Width;
  }
  if (best.empty()) return nullptr;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, best.data(), best.size())) return nullptr;
  image.format = PNG_FORMAT_RGBA;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) {
    png_image_free(&image);
    return nullptr;
  }
  if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

// Where libwayland looks for the compositor WAYLAND_DISPLAY names: the name itself when it is a
// path, else the name under XDG_RUNTIME_DIR.
bool WaylandCompositorAnswers() {
  const std::string name = std::getenv("WAYLAND_DISPLAY");
  std::string path = name;
  if (name.front() != '/') {
    if (!IsSet("XDG_RUNTIME_DIR")) return false;
    path = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/" + name;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  path.copy(address.sun_path, path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answers = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return answers;
}

// A quit signal that comes while a box is up takes the box down and stays pending, so the show
// then closes as it would have without the box.
bool QuitRequested() { return QuitSignalPending(); }

}  // namespace

int ShowMessageBox(WindowHandle, const char* text, const char* caption, std::uint32_t style) {
  if (g_observer) {
    g_observer(text, caption, style);
    return 1;
  }
  const bool warning = (style & 0xF0) == kMessageBoxIconWarning;
  // Not SDL's box on X: its helper process ignores SIGTERM, holds us waiting through it and stays
  // on screen when we are killed.
  if (RunX11MessageBox(text, caption, warning, QuitRequested) != X11MessageBoxResult::NoDisplay) return 1;
  const Uint32 kind = warning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
  if (SDL_ShowSimpleMessageBox(kind, caption, text, nullptr) != 0) std::fprintf(stderr, "%s: %s\n", caption, text);
  return 1;
}

void SetMessageBoxObserver(MessageBoxObserver observer) { g_observer = observer; }

std::uint32_t TickCount() { return SDL_GetTicks(); }

// Linux sleeps to the microsecond without being asked; standard output is the terminal's or the
// parent's already.
bool BeginFineTimer() { return false; }
void EndFineTimer() {}
void ConnectStandardStreams() {}
void BeginSystemScaledWindows() {}
void EndSystemScaledWindows() {}

IconHandle LoadIconResource(ModuleInstance, const char* name) {
  // Icons from the program's resources are shared and live as long as the process.
  static auto* loaded = new std::map<std::string, PlatformIcon>;
  if (auto it = loaded->find(name); it != loaded->end()) return &it->second;
  try {
    SDL_Surface* surface = DecodeIcon(FindDataResource(name));
    return surface ? &loaded->emplace(name, PlatformIcon{surface}).first->second : nullptr;
  } catch (const ResourceNotFound&) {
    return nullptr;
  }
}

const char* MissingDisplayReason() {
  if (IsSet("DISPLAY")) return nullptr;
  if (!IsSet("WAYLAND_DISPLAY")) return "no display to show on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  // Without a compositor SDL would fall back to a driver that shows nothing, and play unseen.
  if (WaylandCompositorAnswers()) return nullptr;
  return "no display to show on (no Wayland compositor answers at WAYLAND_DISPLAY, and DISPLAY is not set)";
}
