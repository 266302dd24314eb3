#pragma once
// Keeps the frames at the display's refresh where vertical sync was asked for but the swap turns
// out not to wait for it (a virtual X server, some drivers): the loop would otherwise draw as fast
// as it can, and the scenes would see the music advance in uneven steps. Only the pace of drawing
// changes; the clock is still the music's position.
#include <chrono>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/platform.h"

// True when swaps that should have waited for the retrace came back sooner: the median of the
// measured intervals between them (ms) is under nine tenths of the refresh period.
bool SwapSkipsRetrace(std::span<const double> intervalsMs, double refreshPeriodMs);

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t kMeasuredIntervals = 30;

  // refreshHz 0: the display reports none, 60 is taken.
  FramePacer(bool verticalSync, int refreshHz);
  // Called after each swap: measures the intervals between swaps, thirty at a time, until they
  // prove that the swap does not wait; from then on sleeps until the next frame is due.
  void AfterSwap();
  bool Pacing() const { return pacing_; }

 private:
  bool measuring_;
  bool pacing_ = false;
  Clock::duration period_;
  Clock::time_point last_{};
  Clock::time_point due_{};
  std::vector<double> intervalsMs_;
};

// Holds the system's fine timer (BeginFineTimer) for as long as it lives, so that the pacer's
// sleeps end when the frame is due rather than on the next tick of a coarse clock; given back on
// every way out, an exception's too.
class ScopedFineTimer {
 public:
  ScopedFineTimer() : held_(BeginFineTimer()) {}
  ~ScopedFineTimer() {
    if (held_) EndFineTimer();
  }
  ScopedFineTimer(const ScopedFineTimer&) = delete;
  ScopedFineTimer& operator=(const ScopedFineTimer&) = delete;

 private:
  bool held_;
};
