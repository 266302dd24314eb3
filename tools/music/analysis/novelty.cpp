/*
 * Reduces a signal to one timbre vector per span and finds where those vectors change.
 * SpanFeatures makes the vectors, Novelty compares neighbours through Cosine and yields a curve,
 * and Peaks ranks the curve's maxima as candidate boundaries. Indices count spans throughout, so a
 * boundary at index i lies at frame i * span. Mean summarises a run of spans into one vector that
 * Cosine can compare.
 */
#include "tools/music/analysis/novelty.h"

#include <algorithm>
#include <cmath>

namespace {

// Each band's upper edge is 400^(1/24), about 1.28, times its lower one, so the first runs from 40
// to about 51 Hz.
constexpr int kBands = 24;
constexpr double kLowestHz = 40.0, kHighestHz = 16000.0;

}  // namespace

// An incomplete last span is dropped. `span` must be at least 4096 frames, the transform size, or
// PowerSpectrum returns zeros and the features carry nothing.
std::vector<Feature> SpanFeatures(const StereoSignal& signal, size_t span) {
  const std::vector<float> mid = signal.Mid();
  std::vector<Feature> features;
  for (size_t start = 0; start + span <= mid.size(); start += span) {
    const std::vector<float> piece(mid.begin() + static_cast<long>(start),
                                   mid.begin() + static_cast<long>(start + span));
    const std::vector<double> spectrum = PowerSpectrum(piece, 4096);
    Feature feature(kBands);
    for (int band = 0; band < kBands; ++band) {
      const double low = kLowestHz * std::pow(kHighestHz / kLowestHz, static_cast<double>(band) / kBands);
      const double high = kLowestHz * std::pow(kHighestHz / kLowestHz, static_cast<double>(band + 1) / kBands);
      // The floor turns an empty band into -9 instead of minus infinity, which would spoil the
      // means below.
      feature[band] = std::log10(BandPower(spectrum, signal.rate, low, high) + 1e-9);
    }
    // The spectrum's shape, not its level (as MFCCs without their zeroth coefficient).
    double level = 0.0;
    // A gain adds the same amount to the logarithm of each band well above the floor, so
    // subtracting the mean cancels it: doubling the amplitude adds about 0.6 everywhere.
    for (double value : feature) level += value / kBands;
    for (double& value : feature) value -= level;
    features.push_back(feature);
  }
  // Standardising lets a quiet but changeable band weigh as much as a loud one. The statistics
  // come from this signal, so features from separate calls are not on one scale. The small addend
  // keeps a band that does not vary from dividing by zero.
  for (int band = 0; band < kBands; ++band) {
    double mean = 0.0, square = 0.0;
    for (const Feature& feature : features) mean += feature[band];
    mean /= static_cast<double>(features.size());
    for (const Feature& feature : features) square += (feature[band] - mean) * (feature[band] - mean);
    const double deviation = std::sqrt(square / static_cast<double>(features.size())) + 1e-9;
    for (Feature& feature : features) feature[band] = (feature[band] - mean) / deviation;
  }
  return features;
}

// Compares direction and ignores length, from -1 to 1. A zero vector has no direction and gives 0.
double Cosine(const Feature& a, const Feature& b) {
  double ab = 0.0, aa = 0.0, bb = 0.0;
  for (size_t i = 0; i < a.size(); ++i) {
    ab += a[i] * b[i];
    aa += a[i] * a[i];
    bb += b[i] * b[i];
  }
  return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// Clamps `to` before dividing, so spans 6 to 12 of 10 average the four that exist. An empty range
// gives zeros, but `features` itself must hold at least one vector for the width.
Feature Mean(const std::vector<Feature>& features, size_t from, size_t to) {
  Feature mean(features.front().size(), 0.0);
  to = std::min(to, features.size());
  for (size_t i = from; i < to; ++i) {
    for (size_t k = 0; k < mean.size(); ++k) mean[k] += features[i][k] / static_cast<double>(to - from);
  }
  return mean;
}

std::vector<double> Novelty(const std::vector<Feature>& features, int halfWidth) {
  const int count = static_cast<int>(features.size());
  std::vector<double> novelty(features.size(), 0.0);
  const double sigma = 0.5 * halfWidth;
  // The centre is the first span after a possible change: with 10 spans and a half-width of 2 it
  // runs from 2 to 8.
  for (int centre = halfWidth; centre + halfWidth <= count; ++centre) {
    double sum = 0.0;
    for (int a = -halfWidth; a < halfWidth; ++a) {
      for (int b = -halfWidth; b < halfWidth; ++b) {
        const int i = centre + a, j = centre + b;
        // Same side of the centre: similar is expected; across it, similar is no change.
        const double sign = (a < 0) == (b < 0) ? 1.0 : -1.0;
        // The half-step puts the centre between two spans, so offsets -2 to 1 become -1.5, -0.5,
        // 0.5 and 1.5 and both sides weigh the same. Uniform music then cancels to about 0, while
        // opposite timbres on the two sides add up everywhere.
        const double ra = a + 0.5, rb = b + 0.5;
        const double taper = std::exp(-(ra * ra + rb * rb) / (2.0 * sigma * sigma));
        sum += sign * taper * Cosine(features[static_cast<size_t>(i)], features[static_cast<size_t>(j)]);
      }
    }
    novelty[static_cast<size_t>(centre)] = std::max(0.0, sum);
  }
  const double top = *std::max_element(novelty.begin(), novelty.end());
  if (top > 0.0)
    for (double& value : novelty) value /= top;
  return novelty;
}

// Zero is not a peak. Of equal values within the radius the earliest wins, so {0, 1, 1, 0} with
// radius 1 gives one peak, at 1.
std::vector<Peak> Peaks(const std::vector<double>& curve, int radius) {
  std::vector<Peak> peaks;
  const int count = static_cast<int>(curve.size());
  for (int i = 0; i < count; ++i) {
    bool highest = curve[static_cast<size_t>(i)] > 0.0;
    for (int j = std::max(0, i - radius); highest && j <= std::min(count - 1, i + radius); ++j) {
      highest = j == i || curve[static_cast<size_t>(j)] < curve[static_cast<size_t>(i)] ||
                (curve[static_cast<size_t>(j)] == curve[static_cast<size_t>(i)] && j > i);
    }
    if (highest) peaks.push_back({static_cast<size_t>(i), curve[static_cast<size_t>(i)]});
  }
  std::sort(peaks.begin(), peaks.end(), [](const Peak& a, const Peak& b) { return a.height > b.height; });
  return peaks;
}
