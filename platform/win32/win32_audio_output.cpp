// The sound device on Windows: the system's wave output (waveOut). It is there on every Windows
// the show runs on and is the plain "write a buffer, hear when it is played" device the mixer
// expects; a few buffers in turn are refilled on a thread of ours woken by the device's event.
#include <mmsystem.h>
#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/audio_output.h"
#include "platform/thread_name.h"

namespace {

constexpr int kBufferCount = 3;

HWAVEOUT g_device = nullptr;
HANDLE g_done = nullptr;  // set by the device whenever it finishes a buffer
std::thread g_feeder;
std::atomic<bool> g_stopping{false};
std::vector<std::uint8_t> g_samples[kBufferCount];
WAVEHDR g_headers[kBufferCount];
AudioFill g_fill = nullptr;

void Queue(WAVEHDR& header) {
  g_fill(nullptr, reinterpret_cast<std::uint8_t*>(header.lpData), static_cast<int>(header.dwBufferLength));
  waveOutWrite(g_device, &header, sizeof header);
}

void Feed() {
  NameCurrentThread("SoundWaveOut");
  RaiseCurrentThreadPriority();
  for (WAVEHDR& header : g_headers) Queue(header);
  while (!g_stopping) {
    WaitForSingleObject(g_done, 100);
    for (WAVEHDR& header : g_headers)
      if ((header.dwFlags & WHDR_DONE) && !g_stopping) Queue(header);
  }
}

}  // namespace

// No device (Wine on a machine without a sound card) fails the open: the caller keeps time.
bool OpenAudioOutput(std::uint32_t frameRate, std::uint32_t bufferFrames, AudioFill fill) {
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
  g_fill = fill;
  for (int i = 0; i < kBufferCount; ++i) {
    g_samples[i].assign(bufferFrames * 4, 0);
    g_headers[i] = {};
    g_headers[i].lpData = reinterpret_cast<LPSTR>(g_samples[i].data());
    g_headers[i].dwBufferLength = static_cast<DWORD>(g_samples[i].size());
    waveOutPrepareHeader(g_device, &g_headers[i], sizeof g_headers[i]);
  }
  g_stopping = false;
  g_feeder = std::thread(Feed);
  return true;
}

void CloseAudioOutput() {
  if (!g_device) return;
  g_stopping = true;
  SetEvent(g_done);
  g_feeder.join();  // the last fill has returned
  waveOutReset(g_device);
  for (WAVEHDR& header : g_headers) waveOutUnprepareHeader(g_device, &header, sizeof header);
  waveOutClose(g_device);
  CloseHandle(g_done);
  g_device = nullptr;
  g_done = nullptr;
}
