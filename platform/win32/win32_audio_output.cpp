// The sound device on Windows: the system's wave output (waveOut). It is there on every Windows
// the show runs on and is the plain "write a buffer, hear when it is played" device the mixer
// expects; a ring of buffers is refilled, in the order the device plays them, on a thread of ours
// woken by the device's event.
#include <mmsystem.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/audio_output.h"
#include "platform/thread_name.h"

namespace {

// Enough queued (70 ms) that a refill two buffers late still finds the device playing. Not more:
// beyond what it is given, Wine holds a part the queue cannot see that grows with the queue's depth
// (through PulseAudio, four buffers put the picture 15 to 30 ms further behind what is heard).
constexpr int kBufferCount = 3;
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
std::uint32_t g_bufferFrames = 0;
std::uint64_t g_written = 0;  // frames handed to the device since it opened
int g_queued = 0;             // buffers handed to it and not yet seen done
double g_latency = 0.0;       // smoothed, in frames
std::atomic<std::uint32_t> g_latencyFrames{0};

// How far ahead of what is heard the buffer about to be filled starts: the buffers queued before it,
// or, where the device's playing position says more (a system mixer holding what it took from
// them), that. Wine's position counts a buffer played once Wine has taken it, so there the queue
// says more.
void MeasureLatency(bool prefilling) {
  double ahead = static_cast<double>(g_queued) * g_bufferFrames;
  MMTIME position{};
  position.wType = TIME_SAMPLES;
  if (waveOutGetPosition(g_device, &position, sizeof position) == MMSYSERR_NOERROR && position.wType == TIME_SAMPLES) {
    const auto unplayed = static_cast<std::uint32_t>(g_written) - position.u.sample;  // wraps as the device's does
    if (unplayed <= g_written) ahead = std::max(ahead, static_cast<double>(unplayed));
  }
  // While the ring is first filled, each buffer is a whole buffer further ahead: no smoothing.
  g_latency = prefilling ? ahead : g_latency + kLatencySmoothing * (ahead - g_latency);
  g_latencyFrames = static_cast<std::uint32_t>(g_latency + 0.5);
}

bool Queue(WAVEHDR& header, bool prefilling) {
  MeasureLatency(prefilling);
  g_fill(nullptr, reinterpret_cast<std::uint8_t*>(header.lpData), static_cast<int>(header.dwBufferLength));
  g_written += g_bufferFrames;
  ++g_queued;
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
      --g_queued;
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
  g_bufferFrames = bufferFrames;
  g_written = 0;
  g_queued = 0;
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
