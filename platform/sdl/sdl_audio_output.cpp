// The sound device on SDL.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/audio_output.h"
#include "platform/thread_name.h"

namespace {

SDL_AudioDeviceID g_device = 0;
AudioFill g_fill = nullptr;
std::uint32_t g_latency = 0;
SDL_atomic_t g_raised;

// SDL asks for a high priority for its device thread on its own; this asks for what the limits
// grant, as for the silent output's thread, on the first buffer.
void SDLCALL FillRaised(void* userdata, Uint8* buffer, int bytes) {
  if (SDL_AtomicCAS(&g_raised, 0, 1)) RaiseCurrentThreadPriority();
  g_fill(userdata, buffer, bytes);
}

// The sound system's libraries tell of a missing device on standard error, in many lines of their
// own; the program says it in one. Standard error goes nowhere while this lives.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) close(nowhere);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

}  // namespace

// SDL's dummy driver (asked for by SDL_AUDIODRIVER) is no device: the caller keeps better time.
// A device SDL loses goes on calling the fill at the device's pace and drops what it is given, so
// the clock keeps its pace without a hand-over: `lost` is never called.
bool OpenAudioOutput(std::uint32_t frameRate, std::uint32_t bufferFrames, AudioFill fill, AudioLost /*lost*/) {
  if (g_device != 0) return false;
  const QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (SDL_strcmp(SDL_GetCurrentAudioDriver(), "dummy") == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(frameRate);
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = static_cast<Uint16>(bufferFrames);
  g_fill = fill;
  SDL_AtomicSet(&g_raised, 0);
  wanted.callback = FillRaised;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to whatever the device takes, so the caller's format is fixed.
  g_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (g_device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL calls for a buffer when the device has room for it, the one before it still to play (SDL
  // asks PulseAudio for one buffer of latency in all).
  g_latency = obtained.samples;
  SDL_PauseAudioDevice(g_device, 0);
  return true;
}

std::uint32_t AudioOutputLatencyFrames() { return g_latency; }

void CloseAudioOutput() {
  if (g_device == 0) return;
  SDL_CloseAudioDevice(g_device);  // waits for a running callback
  g_device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
