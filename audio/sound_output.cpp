// The output: the platform's sound device, whose fill runs the mixer, or, with no device at all, a
// silent output that consumes audio in real time; or the offline mode, where the caller pulls the
// mix and the clock is exact.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

#include "audio/silent_output.h"
#include "audio/sound.h"
#include "audio/sound_mixer.h"
#include "platform/audio_output.h"

namespace {

// The silent output drops each buffer it takes; it counts that buffer as still ahead of what is
// "heard", as a double-buffered device would, so a show without sound keeps a device's timing.
constexpr std::uint32_t kSilentLatencyFrames = kSoundDeviceFrames;

bool g_deviceOpen = false;              // written by the caller's thread only
std::atomic<bool> g_deviceLive{false};  // the device, not the silent output, takes the fills
std::mutex g_silentLock;                // the silent output's starts and stops
SilentOutput g_silentOutput;

void OutputCallback(void* /*userdata*/, std::uint8_t* stream, int bytes) {
  const double now = SoundClockNow();
  const auto frames = static_cast<std::uint32_t>(bytes) / 4;
  const std::uint32_t latency = g_deviceLive ? AudioOutputLatencyFrames() : kSilentLatencyFrames;
  SoundSystem& sound = Sound();
  {
    std::lock_guard lock(sound.publishLock);
    sound.queuedFrames = latency;
    sound.clock.OnCallback(now, sound.publishedFrames, frames);
    if (sound.callbackObserver != nullptr) sound.callbackObserver(now, sound.publishedFrames);
  }
  MixFrames(reinterpret_cast<std::int16_t*>(stream), frames);
}

void StartSilentOutput() {
  const std::lock_guard lock(g_silentLock);
  g_silentOutput.Start(OutputCallback, kSoundDeviceFrames, kSoundOutputRate);
}

void StopSilentOutput() {
  const std::lock_guard lock(g_silentLock);
  g_silentOutput.Stop();
}

// On the failed device's thread, after its last fill: the silent output goes on from the next
// frame at real-time pace, and the clock follows it there; what the device still held is never
// heard, so the music time steps over it once.
void DeviceLost() {
  g_deviceLive = false;
  StartSilentOutput();
}

void StopOutputs() {
  if (g_deviceOpen) CloseAudioOutput();  // joins the device's thread, a hand-over included
  g_deviceOpen = false;
  g_deviceLive = false;
  StopSilentOutput();
}

// A way out past SoundFree (exit() while the sound plays) still stops the output's thread, which
// a joinable thread destroyed at exit would answer with std::terminate, before the mixer it calls
// is destroyed.
void StopOutputsAtExit() {
  if (SoundIsReady()) StopOutputs();
}

// Called with both locks held.
void ResetTimeline(bool offline) {
  SoundSystem& sound = Sound();
  sound.ready = true;
  sound.offline = offline;
  sound.mixedFrames = 0;
  sound.publishedFrames = 0;
  sound.lastAudibleFrame = 0;
  sound.queuedFrames = 0;  // each output says its own at its first callback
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
  // Registered after the sound system is made, so that it runs before the system is destroyed.
  static const bool stopsAtExit = std::atexit(StopOutputsAtExit) == 0;
  (void)stopsAtExit;
  g_deviceLive = true;  // before the first fill asks which output it is on
  g_deviceOpen = device != 0 && OpenAudioOutput(kSoundOutputRate, kSoundDeviceFrames, OutputCallback, DeviceLost);
  if (!g_deviceOpen) {
    g_deviceLive = false;
    StartSilentOutput();
  }
  return true;
}

bool SoundOutputIsDevice() { return SoundIsReady() && g_deviceLive; }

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
  StopOutputs();
  decltype(SoundSystem::slots) freed;  // decoders are destroyed after the locks are released
  SoundControlLock lock;
  freed.swap(Sound().slots);
  Sound().ready = false;
  Sound().offline = false;
  return true;
}
