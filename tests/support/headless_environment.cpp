// Every test process runs headless: offscreen OpenGL on Mesa, and a silent audio output that still
// consumes sound in real time. Set before main, so before anything starts SDL; a value given from
// outside wins.
#include <cstdlib>

namespace {

struct Headless {
  Headless() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
} const headless;

}  // namespace
