// The output: an SDL audio device whose callback runs the mixer, or, with no device at all, a
// silent output that consumes audio in real time; or the offline mode, where the caller pulls the
// mix and the clock is exact.
#include <SDL.h>

#include <algorithm>

#include "assets/silent_output.h"
#include "assets/sound.h"
#include "assets/sound_mixer.h"

namespace {

SDL_AudioDeviceID gDevice = 0;
SilentOutput gSilentOutput;

void OutputCallback(void* /*userdata*/, Uint8* stream, int bytes) {
  const double now = SoundClockNow();
  const auto frames = static_cast<std::uint32_t>(bytes) / 4;
  SoundSystem& sound = Sound();
  {
    std::lock_guard lock(sound.publishLock);
    sound.clock.OnCallback(now, sound.publishedFrames, frames);
    if (sound.callbackObserver != nullptr) sound.callbackObserver(now, sound.publishedFrames);
  }
  MixFrames(reinterpret_cast<std::int16_t*>(stream), frames);
}

// SDL's dummy driver (asked for by SDL_AUDIODRIVER) is no device; the silent output stands in for
// it and keeps better time.
SDL_AudioDeviceID OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  if (SDL_strcmp(SDL_GetCurrentAudioDriver(), "dummy") == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(kSoundOutputRate);
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = kSoundDeviceFrames;
  wanted.callback = OutputCallback;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to whatever the device takes, so the mixer's format is fixed.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return device;
}

// Called with both locks held.
void ResetTimeline(bool offline) {
  SoundSystem& sound = Sound();
  sound.ready = true;
  sound.offline = offline;
  sound.mixedFrames = 0;
  sound.publishedFrames = 0;
  sound.lastAudibleFrame = 0;
  // The buffer handed over at a callback is still queued behind the one playing.
  sound.queuedFrames = offline ? 0 : kSoundDeviceFrames;
  sound.clock.Reset();
}

}  // namespace

// Device 0 asks for no sound, -1 for the default device; either way a silent output stands in
// when no device opens. The output always runs at 44100 Hz, whatever `frequency` says.
bool SoundInit(int device, std::uint32_t /*frequency*/, std::uint32_t /*flags*/, void* /*window*/) {
  if (SoundIsReady()) return false;
  gDevice = device != 0 ? OpenDevice() : 0;
  {
    SoundControlLock lock;
    ResetTimeline(false);
  }
  if (gDevice != 0) {
    SDL_PauseAudioDevice(gDevice, 0);
  } else {
    gSilentOutput.Start(OutputCallback, kSoundDeviceFrames, kSoundOutputRate);
  }
  return true;
}

bool SoundInitOffline() {
  SoundControlLock lock;
  if (Sound().ready) return false;
  ResetTimeline(true);
  return true;
}

void SoundRenderOffline(std::int16_t* out, std::uint32_t frames) {
  bool offline = false;
  {
    std::lock_guard lock(Sound().publishLock);
    offline = Sound().ready && Sound().offline;
  }
  if (offline) {
    MixFrames(out, frames);
  } else if (out != nullptr) {
    std::fill_n(out, 2 * std::size_t{frames}, 0);
  }
}

bool SoundStop() {
  SoundControlLock lock;
  if (!Sound().ready) return false;
  for (auto& channel : Sound().slots) {
    if (channel) StopChannel(*channel);
  }
  return true;
}

bool SoundFree() {
  if (!SoundIsReady()) return false;
  if (gDevice != 0) {
    SDL_CloseAudioDevice(gDevice);  // waits for a running callback
    gDevice = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  gSilentOutput.Stop();
  decltype(SoundSystem::slots) freed;  // decoders are destroyed after the locks are released
  SoundControlLock lock;
  freed.swap(Sound().slots);
  Sound().ready = false;
  Sound().offline = false;
  return true;
}
