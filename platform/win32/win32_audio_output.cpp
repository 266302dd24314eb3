// The sound device on Windows: the system's wave output (waveOut). It is there on every Windows
// the show runs on and is the plain "write a buffer, hear when it is played" device the mixer
// expects; a ring of buffers is refilled, in the order the device plays them, on a thread of ours
// woken by the device's event.
#include <mmsystem.h>
#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/audio_output.h"
#include "platform/thread_name.h"

namespace {

// Enough queued that a refill coming a scheduling slice late still finds the device playing: Wine
// hands each buffer on to its own sound server in periods of its own, so it may report several
// buffers done at once, late. The clock allows for what is queued, so the depth costs no sync.
constexpr int kBufferCount = 8;
// The device has taken no buffer for this many waits of 100 ms with all of them queued: it has
// stopped playing. Counted in waits, not time, so a machine waking from sleep does not count.
constexpr int kStalledWaits = 10;
// The measured latency follows its readings smoothly, as the clock follows the fills' times.
constexpr double kLatencySmoothing = 1.0 / 16;

HWAVEOUT g_device = nullptr;
HANDLE g_done = nullptr;  // set by the device whenever it finishes a buffer
std::thread g_feeder;
std::atomic<bool> g_stopping{false};
std::vector<std::uint8_t> g_samples[kBufferCount];
WAVEHDR g_headers[kBufferCount];
AudioFill g_fill = nullptr;
AudioLost g_lost = nullptr;
std::uint64_t g_written = 0;  // frames handed to the device since it opened
double g_latency = 0.0;       // smoothed, in frames
std::atomic<std::uint32_t> g_latencyFrames{0};

// How far ahead of what is heard the next buffer starts, from the device's own playing position
// (it counts what the system has really played, its mixer's delay included), wrapping as it does.
void MeasureLatency(bool prefilling) {
  MMTIME position{};
  position.wType = TIME_SAMPLES;
  if (waveOutGetPosition(g_device, &position, sizeof position) != MMSYSERR_NOERROR || position.wType != TIME_SAMPLES)
    return;
  const auto ahead = static_cast<std::uint32_t>(g_written) - position.u.sample;
  if (ahead > g_written) return;
  // While the ring is first filled, each buffer is a whole buffer further ahead: no smoothing.
  g_latency = prefilling ? ahead : g_latency + kLatencySmoothing * (ahead - g_latency);
  g_latencyFrames = static_cast<std::uint32_t>(g_latency + 0.5);
}

bool Queue(WAVEHDR& header, bool prefilling) {
  MeasureLatency(prefilling);
  g_fill(nullptr, reinterpret_cast<std::uint8_t*>(header.lpData), static_cast<int>(header.dwBufferLength));
  g_written += header.dwBufferLength / 4;
  return waveOutWrite(g_device, &header, sizeof header) == MMSYSERR_NOERROR;
}

// Returns false when the device failed.
bool Play() {
  for (WAVEHDR& header : g_headers)
    if (!Queue(header, true)) return false;
  int next = 0;  // the buffer the device finishes next
  int idleWaits = 0;
  while (!g_stopping) {
    if (WaitForSingleObject(g_done, 100) == WAIT_TIMEOUT && !(g_headers[next].dwFlags & WHDR_DONE)) {
      if (++idleWaits == kStalledWaits) return false;
      continue;
    }
    idleWaits = 0;
    while ((g_headers[next].dwFlags & WHDR_DONE) && !g_stopping) {
      if (!Queue(g_headers[next], false)) return false;
      next = (next + 1) % kBufferCount;
    }
  }
  return true;
}

void Feed() {
  NameCurrentThread("SoundWaveOut");
  RaiseCurrentThreadPriority();
  if (!Play() && g_lost != nullptr) g_lost();
}

void CloseDevice() {
  waveOutReset(g_device);
  for (WAVEHDR& header : g_headers)
    if (header.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(g_device, &header, sizeof header);
  waveOutClose(g_device);
  CloseHandle(g_done);
  g_device = nullptr;
  g_done = nullptr;
}

}  // namespace

// No device (Wine on a machine without a sound card) fails the open: the caller keeps time.
bool OpenAudioOutput(std::uint32_t frameRate, std::uint32_t bufferFrames, AudioFill fill, AudioLost lost) {
  if (g_device) return false;
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = frameRate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 4;
  format.nAvgBytesPerSec = frameRate * 4;
  g_done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (!g_done) return false;
  if (waveOutOpen(&g_device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(g_done), 0, CALLBACK_EVENT) !=
      MMSYSERR_NOERROR) {
    g_device = nullptr;
    CloseHandle(g_done);
    g_done = nullptr;
    return false;
  }
  for (int i = 0; i < kBufferCount; ++i) {
    g_samples[i].assign(bufferFrames * 4, 0);
    g_headers[i] = {};
    g_headers[i].lpData = reinterpret_cast<LPSTR>(g_samples[i].data());
    g_headers[i].dwBufferLength = static_cast<DWORD>(g_samples[i].size());
    if (waveOutPrepareHeader(g_device, &g_headers[i], sizeof g_headers[i]) != MMSYSERR_NOERROR) {
      CloseDevice();
      return false;
    }
  }
  g_fill = fill;
  g_lost = lost;
  g_written = 0;
  g_latency = (kBufferCount - 1) * bufferFrames;  // until the device says where it is
  g_latencyFrames = static_cast<std::uint32_t>(g_latency);
  g_stopping = false;
  g_feeder = std::thread(Feed);
  return true;
}

std::uint32_t AudioOutputLatencyFrames() { return g_latencyFrames; }

void CloseAudioOutput() {
  if (!g_device) return;
  g_stopping = true;
  SetEvent(g_done);
  g_feeder.join();  // the last fill has returned, and a loss been reported
  CloseDevice();
}
