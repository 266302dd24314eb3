#pragma once
// Time-based effects and the master section.

#include <array>
#include <functional>
#include <vector>

#include "tools/music/synth/dsp.h"

// Ping-pong echo: the first repeat on the left, the next on the right, each darker than the last.
class PingPongDelay {
 public:
  PingPongDelay(long delayFrames, double feedback);
  // Takes a mono input, returns the wet stereo output.
  std::pair<double, double> Process(double input);

 private:
  std::vector<double> left_, right_;
  size_t position_ = 0;
  double feedback_;
  OnePole darkenLeft_, darkenRight_;
  OnePole thinLeft_, thinRight_;
};

// Freeverb's network (Jezar at Dreampoint's public design): eight damped feedback combs in
// parallel, then four allpasses in series, per channel, the right channel's delays a little longer.
class Freeverb {
 public:
  Freeverb(double roomSize, double damping);
  std::pair<double, double> Process(double input);

 private:
  struct Comb {
    std::vector<double> buffer;
    size_t position = 0;
    double store = 0.0;
    double Process(double input, double feedback, double damping);
  };
  struct Allpass {
    std::vector<double> buffer;
    size_t position = 0;
    double Process(double input);
  };
  std::array<Comb, 8> combsLeft_, combsRight_;
  std::array<Allpass, 4> allpassesLeft_, allpassesRight_;
  double feedback_;
  double damping_;
};

// Gain per frame for a sidechain: each trigger pulls the gain down by its depth at once, and
// it recovers over `release` seconds. Overlapping triggers keep the deeper duck.
struct DuckTrigger {
  long frame;
  double depth;  // 0..1
};
std::vector<float> SidechainGain(size_t frames, const std::vector<DuckTrigger>& triggers, double release);

// Look-ahead peak limiter: gain falls smoothly ahead of each peak so that no sample exceeds
// `ceiling`, then recovers over `release` seconds. Works on the whole signal at once.
void LimitPeaks(std::vector<float>& left, std::vector<float>& right, double ceiling, double lookAheadSeconds,
                double release);
// The largest magnitude of each frame and of the signal between it and the next, as a 4x
// oversampling interpolator sees it (a windowed sinc): the inter-sample peaks a player's
// reconstruction, or a true-peak meter, finds.
std::vector<float> TruePeaks(const std::vector<float>& signal);

// The gain per frame that LimitPeaks would apply, for applying it to other signals too; the
// ceiling may change from frame to frame.
std::vector<float> PeakLimiterGain(const std::vector<float>& left, const std::vector<float>& right,
                                   const std::function<double(size_t)>& ceilingAt, double lookAheadSeconds,
                                   double release);
// As PeakLimiterGain, but holding the true peaks (TruePeaks) under the ceiling.
std::vector<float> TruePeakLimiterGain(const std::vector<float>& left, const std::vector<float>& right, double ceiling,
                                       double lookAheadSeconds, double release);
