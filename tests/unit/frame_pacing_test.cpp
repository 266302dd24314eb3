/*
 * Checks how measured swap intervals are judged against the refresh period, and that the pacer
 * acts on that judgement only when vertical sync was asked for.
 */
#include "show/frame_pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SwapSkipsRetrace, DecidesFromTheMedianIntervalAgainstTheRefreshPeriod) {
  struct Case {
    const char* what;
    std::vector<double> intervalsMs;
    double periodMs;
    bool skips;
  };
  const double p60 = 1000.0 / 60, p144 = 1000.0 / 144;
  const Case cases[] = {
      {"waits at 60 Hz", std::vector<double>(30, p60), p60, false},
      {"waits, with jitter", {16.2, 17.1, 16.6, 16.9, 16.4, 16.7, 17.0}, p60, false},
      {"waits but drawing takes two periods", std::vector<double>(30, 2 * p60), p60, false},
      {"waits at 144 Hz", std::vector<double>(30, p144), p144, false},
      {"returns at once: 64 to 149 fps", {15.6, 6.7, 9.0, 12.1, 7.3, 8.8, 14.9}, p60, true},
      {"returns at once, a few slow frames", {5, 5, 5, 5, 40, 40, 40}, p60, true},
      {"just under the period", std::vector<double>(30, 0.85 * p60), p60, true},
      {"nothing measured", {}, p60, false},
  };
  // The median keeps a few slow frames from hiding a swap that does not wait: for 5, 5, 5, 5, 40,
  // 40, 40 it is 5, while the mean of 20 would look like waiting at 60 Hz.
  for (const Case& c : cases) EXPECT_EQ(SwapSkipsRetrace(c.intervalsMs, c.periodMs), c.skips) << c.what;
}

// A swap that returns at once (as the null platform's does) is found out and paced; without
// vertical sync nothing is ever paced.
TEST(FramePacer, PacesOnlyWhenVerticalSyncWasAskedForAndTheSwapDoesNotWait) {
  for (const bool verticalSync : {false, true}) {
    FramePacer pacer(verticalSync, 0);
    // The loop makes one swap more than kMeasuredIntervals, because n intervals lie between n + 1
    // swaps.
    for (std::size_t i = 0; i <= FramePacer::kMeasuredIntervals; ++i) pacer.AfterSwap();
    EXPECT_EQ(pacer.Pacing(), verticalSync);
  }
}

}  // namespace
