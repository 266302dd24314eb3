// Display settings, message boxes, the tick count, icons and the sound device of the null
// backend: a display that lists the modes it is given and switches nothing, boxes that nobody
// sees, and a sound device, when asked for one, that hears nothing but keeps a device's time.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/audio_output.h"
#include "platform/null/null_platform.h"
#include "platform/resource_icon.h"

namespace {

// Fills in all four field flags, so a mode read from the list and handed back to
// ChangeDisplaySettings is compared on every one of them.
DisplaySettings Mode(std::uint32_t width, std::uint32_t height, std::uint32_t bits, std::uint32_t frequency) {
  DisplaySettings s{};
  s.Size = kDisplaySettingsSize;
  s.Fields = kFieldBitsPerPixel | kFieldWidth | kFieldHeight | kFieldFrequency;
  s.BitsPerPixel = bits;
  s.Width = width;
  s.Height = height;
  s.Frequency = frequency;
  return s;
}

std::vector<DisplaySettings> g_modes = {Mode(640, 480, 32, 60)};
// Empty while the desktop's mode, the first of g_modes, is in use.
std::optional<DisplaySettings> g_switchedMode;
int g_pointerCounter = 0;
MessageBoxObserver g_observer = nullptr;
int g_fineTimerRequests = 0;

// Compares only the fields that `want` flags: a request flagging just width and height, 640 x 480,
// matches the mode listed at start whatever its depth, and one with no flags matches any mode.
bool ModeMatches(const DisplaySettings& have, const DisplaySettings& want) {
  if ((want.Fields & kFieldWidth) && want.Width != have.Width) return false;
  if ((want.Fields & kFieldHeight) && want.Height != have.Height) return false;
  if ((want.Fields & kFieldBitsPerPixel) && want.BitsPerPixel != have.BitsPerPixel) return false;
  // Frequencies 0 and 1 ask for the hardware's default rate.
  if ((want.Fields & kFieldFrequency) && want.Frequency > 1 && want.Frequency != have.Frequency) return false;
  return true;
}

}  // namespace

void SetNullDisplayModes(const std::vector<DisplaySettings>& modes) {
  g_modes = modes;
  // The switched mode may not be in the new list, so the display falls back to its first entry.
  g_switchedMode.reset();
}

bool EnumerateDisplaySettings(std::int32_t modeNumber, DisplaySettings* settings) {
  // kCurrentSettings is -1, so it has to be handled before the range check below, which turns
  // negative numbers away.
  if (modeNumber == kCurrentSettings) {
    if (g_switchedMode) *settings = *g_switchedMode;
    else if (!g_modes.empty()) *settings = g_modes.front();
    else return false;
    return true;
  }
  if (modeNumber < 0 || modeNumber >= static_cast<std::int32_t>(g_modes.size())) return false;
  *settings = g_modes[static_cast<std::size_t>(modeNumber)];
  return true;
}

std::int32_t ChangeDisplaySettings(const DisplaySettings* settings, std::uint32_t flags) {
  if (!settings) {
    g_switchedMode.reset();
    return kChangeSuccessful;
  }
  // The first match in list order wins, and the listed mode is kept rather than the request:
  // asking for 640 x 480 at frequency 1 leaves 60 as the current frequency.
  for (const DisplaySettings& mode : g_modes) {
    if (!ModeMatches(mode, *settings)) continue;
    if (!(flags & kChangeTest)) g_switchedMode = mode;
    return kChangeSuccessful;
  }
  return kChangeBadMode;
}

// Returns the count after the change: from 0, hiding gives -1 and showing again gives 0.
int ShowPointer(bool show) { return g_pointerCounter += show ? 1 : -1; }

int ShowMessageBox(WindowHandle, const char* text, const char* caption, std::uint32_t style) {
  if (g_observer) g_observer(text, caption, style);
  else std::fprintf(stderr, "%s: %s\n", caption, text);
  return 1;
}

void SetMessageBoxObserver(MessageBoxObserver observer) { g_observer = observer; }

std::uint32_t TickCount() {
  using namespace std::chrono;
  // Set by the first call, so ticks count from about 0 there; the 32-bit result wraps after some
  // 49.7 days.
  static const steady_clock::time_point start = steady_clock::now();
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

// Counted, so that tests see each request given back.
bool BeginFineTimer() {
  ++g_fineTimerRequests;
  return true;
}

void EndFineTimer() { --g_fineTimerRequests; }

int NullFineTimerRequests() { return g_fineTimerRequests; }

void ConnectStandardStreams() {}
void BeginSystemScaledWindows() {}
void EndSystemScaledWindows() {}

IconHandle LoadIconResource(ModuleInstance, const char* name) { return ResourceIcon(name); }

const char* MissingDisplayReason() { return nullptr; }

void RestoreDisplayForExit() {
  g_switchedMode.reset();
  g_pointerCounter = 0;
}

void ShutdownPlatform() { RestoreDisplayForExit(); }

namespace {

// The sound device when one is asked for: a thread that takes a buffer each period on deadlines
// counted from its start, as a device's clock would, until it is closed or fails.
class NullAudioDevice {
 public:
  // The last thread must have been joined, since assigning over a joinable std::thread ends the
  // program; OpenAudioOutput checks this through Open. With no thread running, the flags can be
  // reset without the lock.
  void Start(std::uint32_t frameRate, std::uint32_t bufferFrames, AudioFill fill, AudioLost lost) {
    failed_ = false;
    stopping_ = false;
    thread_ = std::thread([=, this] {
      // Four bytes a frame, two 16-bit channels: 512 frames take 2048 bytes.
      std::vector<std::uint8_t> buffer(std::size_t{bufferFrames} * 4);
      const auto start = std::chrono::steady_clock::now();
      std::uint64_t played = 0;
      std::unique_lock lock(mutex_);
      while (!stopping_ && !failed_) {
        // The fill runs unlocked, so Stop and Fail can set their flags without waiting for it.
        lock.unlock();
        fill(nullptr, buffer.data(), static_cast<int>(buffer.size()));
        lock.lock();
        played += bufferFrames;
        // Worked out from the total played, so rounding and slow fills don't add up: at 44100 with
        // 441 frames the deadlines are 10000, 20000, 30000 microseconds after the start. After a
        // late fill the deadline has passed and the next one follows at once.
        const auto due = start + std::chrono::microseconds(played * 1'000'000 / frameRate);
        wake_.wait_until(lock, due, [this] { return stopping_ || failed_; });
      }
      // Reached only after the loop, so no fill follows the report. `lost` runs on this thread and
      // can't close the device itself, because Stop would join the thread it is on.
      if (failed_ && lost != nullptr) {
        lock.unlock();
        lost();
      }
    });
  }
  void Fail() {
    const std::lock_guard lock(mutex_);
    failed_ = true;
    wake_.notify_all();
  }
  void Stop() {
    // Closing a device that was never opened, or is already closed, does nothing.
    if (!thread_.joinable()) return;
    {
      // The lock is released before the join: the thread needs the mutex to leave its wait, and
      // holding it here would deadlock.
      const std::lock_guard lock(mutex_);
      stopping_ = true;
      wake_.notify_all();
    }
    thread_.join();
  }
  // Stays true after a failure, until Stop has joined the thread.
  bool Open() const { return thread_.joinable(); }

 private:
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool failed_ = false;
};

bool g_audioDevicePresent = false;
std::uint32_t g_audioLatency = 0;  // what the device says of itself
NullAudioDevice g_audioDevice;

}  // namespace

void SetNullAudioDevice(bool present, std::uint32_t latencyFrames) {
  g_audioDevicePresent = present;
  g_audioLatency = latencyFrames;
}

void FailNullAudioDevice() { g_audioDevice.Fail(); }

bool OpenAudioOutput(std::uint32_t frameRate, std::uint32_t bufferFrames, AudioFill fill, AudioLost lost) {
  // A failed device still counts as open, so it must be closed before another can start.
  if (!g_audioDevicePresent || g_audioDevice.Open()) return false;
  g_audioDevice.Start(frameRate, bufferFrames, fill, lost);
  return true;
}

std::uint32_t AudioOutputLatencyFrames() { return g_audioLatency; }

void CloseAudioOutput() { g_audioDevice.Stop(); }
