// The output: the platform's sound device, whose fill runs the mixer, or, with no device at all, a
// silent output that consumes audio in real time; or the offline mode, where the caller pulls the
// mix and the clock is exact.
#include <algorithm>

#include "audio/silent_output.h"
#include "audio/sound.h"
#include "audio/sound_mixer.h"
#include "platform/audio_output.h"

namespace {

bool g_device = false;
SilentOutput g_silentOutput;

void OutputCallback(void* /*userdata*/, std::uint8_t* stream, int bytes) {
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
  {
    SoundControlLock lock;
    ResetTimeline(false);
  }
  g_device = device != 0 && OpenAudioOutput(kSoundOutputRate, kSoundDeviceFrames, OutputCallback);
  if (!g_device) g_silentOutput.Start(OutputCallback, kSoundDeviceFrames, kSoundOutputRate);
  return true;
}

bool SoundOutputIsDevice() { return SoundIsReady() && g_device; }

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
  if (g_device) CloseAudioOutput();
  g_device = false;
  g_silentOutput.Stop();
  decltype(SoundSystem::slots) freed;  // decoders are destroyed after the locks are released
  SoundControlLock lock;
  freed.swap(Sound().slots);
  Sound().ready = false;
  Sound().offline = false;
  return true;
}
