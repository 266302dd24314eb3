#pragma once
// A smooth estimate of an output's frame counter from the times its callbacks arrive.
//
// Callback times jitter by milliseconds (thread wake-ups, a busy machine), so reading the
// counter as "frames at the last callback plus elapsed time" wobbles by that much. A second-order
// delay-locked loop (F. Adriaensen, "Using a DLL to filter time", 2005) turns the callback times
// into a continuous, piecewise-linear line that follows the output's real rate: each callback
// bends the line for the next period instead of moving it.
#include <cstdint>

class OutputClock {
 public:
  OutputClock(double frameRate, double bandwidthHz);

  void Reset();
  // The callback for frames [frame, frame + periodFrames) arrived at `seconds` (a monotonic clock).
  void OnCallback(double seconds, std::uint64_t frame, std::uint32_t periodFrames);
  // The estimated output frame counter at `seconds`; 0 before the first callback. Past the
  // predicted next callback it extrapolates, so callers clamp it to the frames really mixed.
  double FrameAt(double seconds) const;
  double FramesPerSecond() const;

 private:
  void Start(double seconds, std::uint64_t frame, std::uint32_t periodFrames);

  double frameRate_;
  double bandwidthHz_;
  bool started_ = false;
  std::uint32_t callbacks_ = 0;
  std::uint64_t periodStartFrame_ = 0;
  std::uint32_t periodFrames_ = 0;
  double periodStart_ = 0.0;  // filtered time of periodStartFrame_
  double periodEnd_ = 0.0;    // predicted time of the next callback
  double periodSeconds_ = 0.0;
};
