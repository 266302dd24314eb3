#include "show/frame_pacing.h"

#include <algorithm>
#include <thread>

bool SwapSkipsRetrace(std::span<const double> intervalsMs, double refreshPeriodMs) {
  if (intervalsMs.empty()) return false;
  std::vector<double> sorted(intervalsMs.begin(), intervalsMs.end());
  const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
  std::nth_element(sorted.begin(), middle, sorted.end());
  return *middle < 0.9 * refreshPeriodMs;
}

FramePacer::FramePacer(bool verticalSync, int refreshHz)
    : measuring_(verticalSync),
      period_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / (refreshHz > 1 ? refreshHz : 60)))) {
  if (measuring_) intervalsMs_.reserve(kMeasuredIntervals);
}

void FramePacer::AfterSwap() {
  const Clock::time_point now = Clock::now();
  if (measuring_) {
    if (last_ != Clock::time_point{})
      intervalsMs_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
    last_ = now;
    if (intervalsMs_.size() < kMeasuredIntervals) return;
    // Frames drawn slower than the refresh say nothing of the swap: measure again later.
    pacing_ = SwapSkipsRetrace(intervalsMs_, std::chrono::duration<double, std::milli>(period_).count());
    intervalsMs_.clear();
    if (!pacing_) return;
    measuring_ = false;
    due_ = now;
  }
  if (!pacing_) return;
  // Due one period after the last frame was due; a late frame starts the count again from now
  // rather than hurrying the next ones.
  due_ += period_;
  if (due_ < now) due_ = now;
  std::this_thread::sleep_until(due_);
}
