#include "audio/silent_output.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/thread_name.h"

namespace {

using Clock = std::chrono::steady_clock;

// A stall longer than this many periods (a suspended machine) is not made up in a burst.
constexpr std::uint64_t kStallPeriods = 4;

Clock::duration FramesToDuration(std::uint64_t frames, std::uint32_t frameRate) {
  const std::uint64_t whole = frames / frameRate;
  const std::uint64_t rest = frames % frameRate;
  return std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(whole) +
                                                     std::chrono::nanoseconds(rest * 1'000'000'000 / frameRate));
}

}  // namespace

// Assigning a new thread stops and joins a running one first.
void SilentOutput::Start(Fill fill, std::uint32_t periodFrames, std::uint32_t frameRate) {
  thread_ = std::jthread([=](std::stop_token stop) {
    NameCurrentThread("SoundSilent");
    RaiseCurrentThreadPriority();
    std::vector<std::uint8_t> buffer(std::size_t{periodFrames} * 4);
    std::mutex mutex;
    std::condition_variable_any wake;
    Clock::time_point start = Clock::now();
    std::uint64_t consumed = 0;  // frames handed out since `start`
    while (!stop.stop_requested()) {
      fill(nullptr, buffer.data(), static_cast<int>(buffer.size()));
      consumed += periodFrames;
      Clock::time_point deadline = start + FramesToDuration(consumed, frameRate);
      const Clock::time_point now = Clock::now();
      if (now > deadline + FramesToDuration(kStallPeriods * periodFrames, frameRate)) {
        start = deadline = now;
        consumed = 0;
      }
      std::unique_lock lock(mutex);
      wake.wait_until(lock, stop, deadline, [] { return false; });
    }
  });
}

void SilentOutput::Stop() {
  if (!thread_.joinable()) return;
  thread_.request_stop();
  thread_.join();
}
