/*
 * Runs mono samples through an echo and a reverb, and works out gain curves over whole signals.
 * Echo and reverb keep ring buffers between calls, so they need one Process call per frame, in
 * time order, and return only the wet sound. The limiters share one path: peaks become the gain
 * each frame needs, which is held, looked ahead over and averaged.
 */
#include "tools/music/synth/effects.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

PingPongDelay::PingPongDelay(long delayFrames, double feedback)
    : left_(static_cast<size_t>(delayFrames), 0.0), right_(static_cast<size_t>(delayFrames), 0.0), feedback_(feedback) {
  darkenLeft_.SetCutoff(3500.0);
  darkenRight_.SetCutoff(3500.0);
  thinLeft_.SetCutoff(250.0);
  thinRight_.SetCutoff(250.0);
}

std::pair<double, double> PingPongDelay::Process(double input) {
  // Reading before the slots are overwritten makes the delay exactly one buffer length, which must
  // be at least 1.
  const double outLeft = left_[position_];
  const double outRight = right_[position_];
  // The left line is fed by the input and the right line's output, and the other way round.
  left_[position_] = thinLeft_.HighPass(darkenLeft_.LowPass(input + feedback_ * outRight));
  // Only the left line takes the input, so with a delay of D frames an impulse leaves left at D,
  // right at 2D scaled by feedback, and left at 3D scaled by its square.
  right_[position_] = thinRight_.HighPass(darkenRight_.LowPass(feedback_ * outLeft));
  position_ = (position_ + 1) % left_.size();
  return {outLeft, outRight};
}

namespace {

constexpr std::array<size_t, 8> kCombFrames{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<size_t, 4> kAllpassFrames{556, 441, 341, 225};
constexpr size_t kStereoSpread = 23;
constexpr double kInputGain = 0.015;

}  // namespace

double Freeverb::Comb::Process(double input, double feedback, double damping) {
  const double output = buffer[position];
  // The low-pass sits in the feedback path alone: the returned sample is undamped, but highs fade
  // faster with every round.
  store = output * (1.0 - damping) + store * damping;
  buffer[position] = input + store * feedback;
  position = (position + 1) % buffer.size();
  return output;
}

// An impulse of 1 returns -1 at once, then 1 after one buffer length, then 0.5, 0.25 and so on.
double Freeverb::Allpass::Process(double input) {
  const double delayed = buffer[position];
  buffer[position] = input + delayed * 0.5;
  position = (position + 1) % buffer.size();
  return delayed - input;
}

// A room size of 0 to 1 gives a feedback of 0.7 to 0.98, below 1 so the combs decay. The buffers
// must be sized here, before Process wraps a position by their length.
Freeverb::Freeverb(double roomSize, double damping) : feedback_(0.28 * roomSize + 0.7), damping_(0.4 * damping) {
  for (size_t i = 0; i < 8; ++i) {
    combsLeft_[i].buffer.assign(kCombFrames[i], 0.0);
    combsRight_[i].buffer.assign(kCombFrames[i] + kStereoSpread, 0.0);
  }
  for (size_t i = 0; i < 4; ++i) {
    allpassesLeft_[i].buffer.assign(kAllpassFrames[i], 0.0);
    allpassesRight_[i].buffer.assign(kAllpassFrames[i] + kStereoSpread, 0.0);
  }
}

std::pair<double, double> Freeverb::Process(double input) {
  const double scaled = input * kInputGain;
  double left = 0.0, right = 0.0;
  for (size_t i = 0; i < 8; ++i) {
    left += combsLeft_[i].Process(scaled, feedback_, damping_);
    right += combsRight_[i].Process(scaled, feedback_, damping_);
  }
  for (size_t i = 0; i < 4; ++i) {
    left = allpassesLeft_[i].Process(left);
    right = allpassesRight_[i].Process(right);
  }
  return {left, right};
}

std::vector<float> SidechainGain(size_t frames, const std::vector<DuckTrigger>& triggers, double release) {
  std::vector<float> gain(frames, 1.0f);
  // After six release times only about exp(-6), or 0.25%, of the depth is left, so the jump back
  // to 1 is tiny.
  const long span = static_cast<long>(release * 6.0 * kSampleRate);
  const long attack = static_cast<long>(0.003 * kSampleRate);  // a hair of attack keeps the duck from clicking
  for (const DuckTrigger& trigger : triggers) {
    for (long i = 0; i < span && trigger.frame + i < static_cast<long>(frames); ++i) {
      if (trigger.frame + i < 0) continue;
      const double t = static_cast<double>(i - attack) / kSampleRate;
      // The ramp ends where the decay starts, at 1, so the two pieces meet. With depth 0.6 the
      // gain bottoms out at 0.4 on frame `attack`.
      const double shape = i < attack ? static_cast<double>(i) / attack : std::exp(-t / release);
      const float ducked = static_cast<float>(1.0 - trigger.depth * shape);
      float& current = gain[static_cast<size_t>(trigger.frame + i)];
      current = std::min(current, ducked);
    }
  }
  return gain;
}

namespace {

// Minimum of `values` over [i, i + window] for every i (a monotonic queue).
std::vector<double> ForwardMinimum(const std::vector<double>& values, size_t window) {
  std::vector<double> result(values.size());
  // Holds indices whose values rise from front to back, so the front is the minimum. For {1, 0.5,
  // 0.8} and window 1, index 1 displaces index 0 and the result is {0.5, 0.5, 0.8}.
  std::deque<size_t> candidates;
  size_t next = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    for (; next < values.size() && next <= i + window; ++next) {
      while (!candidates.empty() && values[candidates.back()] >= values[next]) candidates.pop_back();
      candidates.push_back(next);
    }
    while (candidates.front() < i) candidates.pop_front();
    result[i] = values[candidates.front()];
  }
  return result;
}

}  // namespace

std::vector<float> TruePeaks(const std::vector<float>& signal) {
  // Three phases between the samples, 16 taps each, Kaiser-like (Blackman) windowed sinc.
  constexpr int kPhases = 4, kHalf = 8;
  std::array<std::array<double, 2 * kHalf>, kPhases> taps{};
  // Phase 0 is the sample itself and is measured directly below. Skipping it also keeps x off
  // whole numbers, so the sinc never divides by zero.
  for (int phase = 1; phase < kPhases; ++phase) {
    for (int k = 0; k < 2 * kHalf; ++k) {
      // k = 7 is the frame itself and k = 8 the next one; at phase 2 they give x = -0.5 and 0.5,
      // with equal weights of about 0.63.
      const double x = (k - kHalf + 1) - static_cast<double>(phase) / kPhases;  // distance from sample k
      const double w =
          0.42 + 0.5 * std::cos(std::numbers::pi * x / kHalf) + 0.08 * std::cos(2 * std::numbers::pi * x / kHalf);
      taps[phase][k] = std::sin(std::numbers::pi * x) / (std::numbers::pi * x) * w;
    }
  }
  std::vector<float> peaks(signal.size());
  const long frames = static_cast<long>(signal.size());
  for (long i = 0; i < frames; ++i) {
    double peak = std::fabs(signal[static_cast<size_t>(i)]);
    for (int phase = 1; phase < kPhases; ++phase) {
      double value = 0.0;
      for (int k = 0; k < 2 * kHalf; ++k) {
        const long at = i + k - kHalf + 1;
        if (at >= 0 && at < frames) value += taps[phase][k] * signal[static_cast<size_t>(at)];
      }
      peak = std::max(peak, std::fabs(value));
    }
    peaks[static_cast<size_t>(i)] = static_cast<float>(peak);
  }
  return peaks;
}

std::vector<float> TruePeakLimiterGain(const std::vector<float>& left, const std::vector<float>& right, double ceiling,
                                       double lookAheadSeconds, double release) {
  return PeakLimiterGain(
      TruePeaks(left), TruePeaks(right), [ceiling](size_t) { return ceiling; }, lookAheadSeconds, release);
}

std::vector<float> PeakLimiterGain(const std::vector<float>& left, const std::vector<float>& right,
                                   const std::function<double(size_t)>& ceilingAt, double lookAheadSeconds,
                                   double release) {
  const size_t frames = left.size();
  const size_t window = static_cast<size_t>(lookAheadSeconds * kSampleRate);
  // The gain each frame needs on its own, held and recovering exponentially after each peak.
  std::vector<double> needed(frames);
  // The missing gain, 1 - held, shrinks by this factor per frame, to 1/e after `release` seconds.
  const double recovery = std::exp(-1.0 / (release * kSampleRate));
  double held = 1.0;
  for (size_t i = 0; i < frames; ++i) {
    const double peak = std::max(std::fabs(left[i]), std::fabs(right[i])), ceiling = ceilingAt(i);
    const double own = peak > ceiling ? ceiling / peak : 1.0;
    held = std::min(own, 1.0 - (1.0 - held) * recovery);
    needed[i] = held;
  }
  // The minimum over the look-ahead, averaged over the same span: the average for frame i only
  // takes minima that include frame i, so it never exceeds what frame i needs.
  const std::vector<double> lowest = ForwardMinimum(needed, window);
  std::vector<float> gain(frames);
  double sum = 0.0;
  for (size_t i = 0; i < frames; ++i) {
    // With window 4 and a peak at frame 10 needing 0.5, the minima drop at frame 6, so the gain
    // slides from 0.9 there to 0.5 at frame 10.
    sum += lowest[i];
    if (i > window) sum -= lowest[i - window - 1];
    gain[i] = static_cast<float>(sum / static_cast<double>(std::min(i, window) + 1));
  }
  return gain;
}

void LimitPeaks(std::vector<float>& left, std::vector<float>& right, double ceiling, double lookAheadSeconds,
                double release) {
  // One gain serves both channels, so limiting does not shift the stereo balance.
  const std::vector<float> gain = PeakLimiterGain(
      left, right, [ceiling](size_t) { return ceiling; }, lookAheadSeconds, release);
  for (size_t i = 0; i < left.size(); ++i) {
    left[i] *= gain[i];
    right[i] *= gain[i];
  }
}
