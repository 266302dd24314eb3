// The silent output hands out one buffer per period on its own schedule, and after a stall it
// goes on at the normal pace instead of making the lost time up in a burst.
#include "audio/silent_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::mutex g_lock;
std::vector<Clock::time_point> g_fills;
std::atomic<bool> g_stallFirstFill = false;

void RecordFill(void* /*userdata*/, std::uint8_t* buffer, int bytes) {
  std::fill_n(buffer, bytes, std::uint8_t{0x55});  // the whole buffer is ours to write
  bool first = false;
  {
    std::lock_guard lock(g_lock);
    first = g_fills.empty();
    g_fills.push_back(Clock::now());
  }
  if (first && g_stallFirstFill) std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

std::vector<Clock::time_point> RunFor(std::chrono::milliseconds duration, bool stallFirst) {
  g_fills.clear();
  g_stallFirstFill = stallFirst;
  SilentOutput output;
  output.Start(RecordFill, 1024, 44100);
  std::this_thread::sleep_for(duration);
  output.Stop();
  EXPECT_FALSE(output.Running());
  std::lock_guard lock(g_lock);
  const std::size_t countAtStop = g_fills.size();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(g_fills.size(), countAtStop) << "a fill after Stop returned";
  return g_fills;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr double kPeriodMs = 1024 * 1000.0 / 44100;

}  // namespace

// The median gap, so that one late wake-up on a busy machine does not count.
TEST(SilentOutput, FillsOneBufferPerPeriod) {
  const auto fills = RunFor(std::chrono::milliseconds(500), false);
  ASSERT_GE(fills.size(), 10u);
  std::vector<double> gaps;
  for (std::size_t i = 1; i < fills.size(); ++i) gaps.push_back(Milliseconds(fills[i] - fills[i - 1]));
  std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
  EXPECT_NEAR(gaps[gaps.size() / 2], kPeriodMs, 1.0);
}

// The first fill takes 200 ms; made up in a burst, the 500 ms would still hold about 22 fills.
TEST(SilentOutput, AStallIsNotMadeUpInABurst) {
  const auto fills = RunFor(std::chrono::milliseconds(500), true);
  ASSERT_GE(fills.size(), 2u);
  EXPECT_LE(fills.size(), 1 + static_cast<std::size_t>(300 / kPeriodMs) + 3);
}
