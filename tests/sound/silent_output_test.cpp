// The silent output hands out one buffer per period on its own schedule, and after a stall it
// goes on at the normal pace instead of making the lost time up in a burst.
#include "assets/silent_output.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::mutex gLock;
std::vector<Clock::time_point> gFills;
std::atomic<bool> gStallFirstFill = false;

void RecordFill(void* /*userdata*/, std::uint8_t* buffer, int bytes) {
  std::fill_n(buffer, bytes, std::uint8_t{0x55});  // the whole buffer is ours to write
  bool first = false;
  {
    std::lock_guard lock(gLock);
    first = gFills.empty();
    gFills.push_back(Clock::now());
  }
  if (first && gStallFirstFill) std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

std::vector<Clock::time_point> RunFor(std::chrono::milliseconds duration, bool stallFirst) {
  gFills.clear();
  gStallFirstFill = stallFirst;
  SilentOutput output;
  output.Start(RecordFill, 1024, 44100);
  std::this_thread::sleep_for(duration);
  output.Stop();
  EXPECT_FALSE(output.Running());
  std::lock_guard lock(gLock);
  const std::size_t countAtStop = gFills.size();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(gFills.size(), countAtStop) << "a fill after Stop returned";
  return gFills;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

TEST(SilentOutput, FillsOneBufferPerPeriod) {
  const auto fills = RunFor(std::chrono::milliseconds(500), false);
  ASSERT_GE(fills.size(), 10u);
  const double period = Milliseconds(fills.back() - fills.front()) / static_cast<double>(fills.size() - 1);
  EXPECT_NEAR(period, 1024 * 1000.0 / 44100, 1.0);
}

TEST(SilentOutput, AStallIsNotMadeUpInABurst) {
  const auto fills = RunFor(std::chrono::milliseconds(500), true);
  ASSERT_GE(fills.size(), 6u);
  for (std::size_t i = 2; i < fills.size(); ++i) {
    EXPECT_GT(Milliseconds(fills[i] - fills[i - 1]), 10.0) << "fill " << i << " came in a burst";
  }
}
