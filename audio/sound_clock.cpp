#include "audio/sound_clock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// The loop locks quickly with a wide bandwidth for the first callbacks, then narrows.
constexpr std::uint32_t kLockingCallbacks = 32;
constexpr double kLockingBandwidthHz = 2.0;
// An error of this many periods means the output stalled or skipped: start over rather than slew.
constexpr double kStallPeriods = 4.0;
// A smaller error still bends the line by at most one period, so a period never turns negative.
constexpr double kMaxCorrectionPeriods = 1.0;
}  // namespace

OutputClock::OutputClock(double frameRate, double bandwidthHz) : frameRate_(frameRate), bandwidthHz_(bandwidthHz) {}

void OutputClock::Reset() { started_ = false; }

void OutputClock::Start(double seconds, std::uint64_t frame, std::uint32_t periodFrames) {
  started_ = true;
  callbacks_ = 0;
  periodStartFrame_ = frame;
  periodFrames_ = periodFrames;
  periodSeconds_ = periodFrames / frameRate_;
  periodStart_ = seconds;
  periodEnd_ = seconds + periodSeconds_;
}

void OutputClock::OnCallback(double seconds, std::uint64_t frame, std::uint32_t periodFrames) {
  const bool continues = started_ && periodFrames == periodFrames_ && frame == periodStartFrame_ + periodFrames_;
  const double lateness = seconds - periodEnd_;
  if (!continues || std::fabs(lateness) > kStallPeriods * periodSeconds_) {
    Start(seconds, frame, periodFrames);
    return;
  }
  const double limit = kMaxCorrectionPeriods * periodSeconds_;
  const double error = std::clamp(lateness, -limit, limit);
  const double bandwidth = callbacks_ < kLockingCallbacks ? kLockingBandwidthHz : bandwidthHz_;
  const double omega = 2.0 * std::numbers::pi * bandwidth * periodSeconds_;
  periodStartFrame_ = frame;
  periodStart_ = periodEnd_;
  periodEnd_ += std::numbers::sqrt2 * omega * error + periodSeconds_;
  periodSeconds_ += omega * omega * error;
  ++callbacks_;
}

double OutputClock::FrameAt(double seconds) const {
  if (!started_) return 0.0;
  return static_cast<double>(periodStartFrame_) +
         (seconds - periodStart_) / (periodEnd_ - periodStart_) * periodFrames_;
}

double OutputClock::FramesPerSecond() const { return started_ ? periodFrames_ / periodSeconds_ : frameRate_; }
