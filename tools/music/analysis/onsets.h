#pragma once
// Finds drum onsets in the low band of a signal without knowing where to look.

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <set>
#include <vector>

struct OnsetSettings {
  double rate = 44100.0;
  double lowPassHz = 200.0;
  double holdSeconds = 0.02;       // the envelope holds the largest level of this window: longer than a bass cycle
  double riseSeconds = 0.01;       // rise measured over this span
  double separationSeconds = 0.2;  // two onsets are at least this far apart
  double relativeThreshold = 0.5;  // of the strong onsets' rise
};

// Sample positions of onsets, in order.
inline std::vector<size_t> FindLowOnsets(const std::vector<float>& mono, const OnsetSettings& settings = {}) {
  // Two one-pole low-passes, then the largest magnitude over the hold window (a monotonic queue):
  // a peak envelope that does not ripple with the waveform, and that jumps the moment a hit starts.
  const double coefficient = 1.0 - std::exp(-2.0 * std::numbers::pi * settings.lowPassHz / settings.rate);
  const size_t hold = static_cast<size_t>(settings.holdSeconds * settings.rate);
  std::vector<double> envelope(mono.size());
  std::deque<std::pair<size_t, double>> window;
  double low1 = 0.0, low2 = 0.0;
  for (size_t i = 0; i < mono.size(); ++i) {
    low1 += coefficient * (mono[i] - low1);
    low2 += coefficient * (low1 - low2);
    const double magnitude = std::fabs(low2);
    while (!window.empty() && window.back().second <= magnitude) window.pop_back();
    window.emplace_back(i, magnitude);
    while (window.front().first + hold < i) window.pop_front();
    envelope[i] = window.front().second;
  }

  const size_t riseSpan = static_cast<size_t>(settings.riseSeconds * settings.rate);
  std::vector<double> rise(mono.size(), 0.0);
  for (size_t i = riseSpan; i < mono.size(); ++i) rise[i] = std::max(0.0, envelope[i] - envelope[i - riseSpan]);

  // Local maxima of the rise, strongest first, each claiming the separation around it.
  std::vector<size_t> candidates;
  for (size_t i = 1; i + 1 < rise.size(); ++i) {
    if (rise[i] > 0.0 && rise[i] >= rise[i - 1] && rise[i] > rise[i + 1]) candidates.push_back(i);
  }
  std::sort(candidates.begin(), candidates.end(), [&](size_t a, size_t b) { return rise[a] > rise[b]; });
  const size_t separation = static_cast<size_t>(settings.separationSeconds * settings.rate);
  std::set<size_t> peaks;
  for (size_t candidate : candidates) {
    const auto near = peaks.lower_bound(candidate > separation ? candidate - separation : 0);
    if (near == peaks.end() || *near > candidate + separation) peaks.insert(candidate);
  }
  if (peaks.empty()) return {};
  std::vector<double> strengths;
  for (size_t peak : peaks) strengths.push_back(rise[peak]);
  std::sort(strengths.begin(), strengths.end());
  const double threshold = settings.relativeThreshold * strengths[strengths.size() * 9 / 10];

  // Each onset: where the envelope first left its floor before the rise, by a tenth of the way
  // to the level it reached after.
  std::vector<size_t> onsets;
  for (size_t peak : peaks) {
    if (rise[peak] < threshold) continue;
    const auto at = [&](size_t i) { return envelope.begin() + static_cast<long>(i); };
    size_t onset = static_cast<size_t>(std::min_element(at(peak >= 2 * riseSpan ? peak - 2 * riseSpan : 0), at(peak)) -
                                       envelope.begin());
    const double floor = envelope[onset];
    const double top = *std::max_element(at(peak), at(std::min(envelope.size(), peak + 2 * riseSpan)));
    while (onset < peak && envelope[onset] < floor + 0.1 * (top - floor)) ++onset;
    onsets.push_back(onset);
  }
  return onsets;
}
