// The page's program: the show, turned once per animation frame the page is given, and the
// deterministic drawing of one moment that trov-capture --at makes on the desktop (the sound
// mixed offline, every frame before the moment drawn into a tiny viewport, at 60 frames a
// second), so the page's pictures can be compared with the desktop's. The page (web/page.js)
// calls the exports below; full screen and the sound's context are the page's to make.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/web/web_canvas.h"
#include "platform/web/web_platform.h"
#include "render/music_time.h"
#include "show/demo.h"
#include "tools/capture/offline_show.h"

namespace {

constexpr int kCaptureFps = 60;
constexpr std::uint64_t kCaptureSeed = 1;
// A turn of the capture steps frames for about this long, so the page stays responsive.
constexpr double kCaptureTurnMs = 40;

// The moment being drawn, on the show's time axis as trov-capture has it.
struct Capture {
  Capture(int width, int height, double at) : Show(width, height, kCaptureFps, kCaptureSeed, false), At(at) {}
  OfflineShow Show;
  double At;
  bool Over = false;  // drawn, or failed
};

LaunchSettings g_settings;
std::optional<Demo> g_demo;
std::optional<Capture> g_capture;

void Fail(const std::string& text) {
  ShowMessageBox(nullptr, text.c_str(), "Error", kMessageBoxOk | kMessageBoxIconWarning);
}

void StopAll() {
  g_demo.reset();
  g_capture.reset();
}

// One turn of the capture: frames up to the moment; false once it is drawn, or failed.
bool CaptureTurn(Capture& c) {
  OfflineShow& show = c.Show;
  const double began = emscripten_get_now();
  do {
    switch (show.StepTowards(c.At)) {
      case MomentStep::Before: break;
      case MomentStep::Reached:
        PresentCanvasFrame();
        std::printf("trov: drew %.0f ms\n", show.ShowTime());
        return false;
      case MomentStep::Missed: Fail("the moment asked for was missed"); return false;
      case MomentStep::Ended: Fail("the show ended before the moment asked for"); return false;
    }
  } while (emscripten_get_now() - began < kCaptureTurnMs);
  return true;
}

}  // namespace

extern "C" {

// Starts the show at `width` by `height`, full screen or in a window; 1 when it started.
EMSCRIPTEN_KEEPALIVE int TrovWebStart(int width, int height, int fullscreen) {
  StopAll();
  g_settings = LaunchSettings{};
  g_settings.Width = width;
  g_settings.Height = height;
  g_settings.BitsPerPixel = 32;
  g_settings.VerticalSync = true;
  g_settings.Windowed = fullscreen == 0;
  g_demo.emplace(CurrentModuleInstance(), &g_settings, ShowOptions{});
  return 1;
}

// Draws the moment `atMs` of the show (negative in the creak) at `width` by `height`, over the
// frames that follow; 1 when it started.
EMSCRIPTEN_KEEPALIVE int TrovWebDrawMoment(int width, int height, double atMs) {
  StopAll();
  g_capture.emplace(width, height, atMs);
  if (!g_capture->Show.Ok()) {
    g_capture.reset();
    Fail("the show could not be loaded");
    return 0;
  }
  if (atMs < -g_capture->Show.CreakLengthMs()) {
    g_capture.reset();
    Fail("the moment asked for lies before the show");
    return 0;
  }
  return 1;
}

// One turn, once per animation frame: 1 when it opened the window or loaded, 2 when it drew a frame
// of the show (or waited), 0 once the run is over (or the moment drawn).
EMSCRIPTEN_KEEPALIVE int TrovWebFrame(double /*nowMs*/) {
  try {
    if (g_capture) {
      // What was drawn stays on the canvas until the next start.
      if (!g_capture->Over && CaptureTurn(*g_capture)) return 1;
      g_capture->Over = true;
      return 0;
    }
    if (!g_demo) return 0;
    switch (g_demo->Turn()) {
      case DemoTurn::Loading: return 1;
      case DemoTurn::Drew:
      case DemoTurn::Hidden: return 2;
      case DemoTurn::Over: break;
    }
  } catch (const std::exception& e) {
    Fail(e.what());
  }
  g_demo.reset();
  return 0;
}

// The show's clock now, in ms: the creak's position while it plays, the music's after.
EMSCRIPTEN_KEEPALIVE double TrovWebClock() { return MusicTime; }

// A key went down (`down` 1) or up, by its virtual-key code.
EMSCRIPTEN_KEEPALIVE void TrovWebKey(int key, int down) {
  if (g_demo) PostWebKey(static_cast<std::uint32_t>(key), down != 0);
}

// The page ends the run (full screen left, the page closing).
EMSCRIPTEN_KEEPALIVE void TrovWebStop() { StopAll(); }

}  // extern "C"
