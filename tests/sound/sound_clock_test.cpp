// The output clock against callbacks whose true timing is known.
#include "audio/sound_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "audio/sound_mixer.h"

namespace {

constexpr double kRate = 44100.0;
constexpr std::uint32_t kPeriod = 1024;

struct ClockRun {
  double maxErrorMs = 0.0;  // against the true frame counter seen with the mean lateness, after locking
  double maxBackwardMs = 0.0;
};

// A device whose frames run at `trueRate`; each callback is seen late by up to `jitterMs`.
// The clock is read every 4 ms for `seconds`, errors counted after the first two seconds.
ClockRun DriveClock(OutputClock& clock, double trueRate, double jitterMs, double seconds) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> lateness(0.0, jitterMs / 1000.0);
  ClockRun run;
  std::uint64_t nextFrame = 0;
  double nextCallback = 0.0;
  double previous = 0.0;
  for (double t = 0.0; t < seconds; t += 0.004) {
    while (nextCallback <= t) {
      clock.OnCallback(nextCallback, nextFrame, kPeriod);
      nextFrame += kPeriod;
      nextCallback = nextFrame / trueRate + lateness(random);
    }
    const double frame = clock.FrameAt(t);
    const double expected = (t - jitterMs / 2000.0) * trueRate;
    if (t > 2.0) run.maxErrorMs = std::max(run.maxErrorMs, std::fabs(frame - expected) / trueRate * 1000.0);
    run.maxBackwardMs = std::max(run.maxBackwardMs, (previous - frame) / kRate * 1000.0);
    previous = frame;
  }
  return run;
}

TEST(OutputClock, StaysCloserToTheDeviceThanItsJitteredCallbacks) {
  for (const double trueRate : {44100.0, 44100.0 * 1.004, 44100.0 * 0.99}) {
    OutputClock clock(kRate, kSoundClockBandwidthHz);
    const ClockRun run = DriveClock(clock, trueRate, 4.0, 12.0);
    // Single callbacks are up to 2 ms off their mean lateness, and so is interpolating from the
    // last one; the loop's line stays well inside that.
    EXPECT_LT(run.maxErrorMs, 1.2) << trueRate;
    EXPECT_LT(run.maxBackwardMs, 0.1) << trueRate;
    EXPECT_NEAR(clock.FramesPerSecond(), trueRate, trueRate * 0.001);
  }
}

TEST(OutputClock, StartsOverAfterAStall) {
  OutputClock clock(kRate, 0.5);
  DriveClock(clock, kRate, 1.0, 3.0);
  const std::uint64_t frame = 10 * kPeriod * 1000;
  clock.OnCallback(100.0, frame, kPeriod);  // far from where the loop expected it
  EXPECT_DOUBLE_EQ(clock.FrameAt(100.0), static_cast<double>(frame));
  EXPECT_NEAR(clock.FrameAt(100.01), frame + 0.01 * kRate, 1.0);
}

TEST(OutputClock, ReadsZeroBeforeTheFirstCallback) {
  OutputClock clock(kRate, 0.5);
  EXPECT_EQ(clock.FrameAt(5.0), 0.0);
}

}  // namespace
