// The master section: the limiter passes nothing over its ceiling, between the samples too, and
// leaves what is quiet far from a peak untouched; the tone's shelves and bell have their gains.

#include "tools/music/synth/effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

TEST(LimitPeaks, HoldsTheCeilingAndLeavesQuietPassagesAlone) {
  constexpr size_t kFrames = 44100;
  std::vector<float> left(kFrames), right(kFrames);
  for (size_t i = 0; i < kFrames; ++i) {
    const double tone = 0.3 * std::sin(2.0 * std::numbers::pi * 440.0 * i / 44100.0);
    left[i] = static_cast<float>(tone);
    right[i] = static_cast<float>(-tone);
  }
  // A lone spike at the very start, a loud burst in the middle, a spike on the right channel only.
  left[0] = 1.8f;
  for (size_t i = 20000; i < 20500; ++i) left[i] *= 5.0f;
  right[30000] = -2.5f;
  const std::vector<float> original = left;

  LimitPeaks(left, right, 0.8, 0.002, 0.02);
  float peak = 0.0f;
  for (size_t i = 0; i < kFrames; ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
  EXPECT_LE(peak, 0.8f + 1e-6f);
  EXPECT_NEAR(left[10000], original[10000], 1e-4f) << "far from every peak";
  EXPECT_NEAR(left[44000], original[44000], 1e-4f) << "long after the last peak";
  EXPECT_LT(std::fabs(left[29990]), std::fabs(original[29990])) << "the left channel ducks with the right one's peak";
}

// A tone at a quarter of the sample rate, sampled 45 degrees off its crests: every sample sits at
// 0.71 of its amplitude, and only the reconstructed wave shows its true peak of 1.
TEST(TruePeakLimiterGain, HoldsThePeaksBetweenTheSamples) {
  std::vector<float> left(8192), right(8192);
  for (size_t i = 0; i < left.size(); ++i)
    left[i] = right[i] =
        static_cast<float>(std::sin(std::numbers::pi / 2.0 * static_cast<double>(i) + std::numbers::pi / 4.0));
  const std::vector<float> peaks = TruePeaks(left);
  EXPECT_NEAR(peaks[4000], 1.0f, 0.01f);

  const std::vector<float> gain = TruePeakLimiterGain(left, right, 0.8, 0.002, 0.05);
  for (size_t i = 0; i < left.size(); ++i) left[i] *= gain[i];
  const std::vector<float> limited = TruePeaks(left);
  EXPECT_LE(*std::max_element(limited.begin() + 100, limited.end() - 100), 0.81f);
}

// Gains in dB at the frequencies that show each section's shape.
TEST(Biquad, ShelvesAndBellHaveTheirGains) {
  const auto gainDb = [](Biquad section, double hz) {
    double peak = 0.0;
    for (int i = 0; i < 44100; ++i) {
      const double out = section.Process(std::sin(2.0 * std::numbers::pi * hz * i / 44100.0));
      if (i > 22050) peak = std::max(peak, std::fabs(out));
    }
    return 20.0 * std::log10(peak);
  };
  EXPECT_NEAR(gainDb(Biquad::Shelf(250.0, 4.0, false), 30.0), 4.0, 0.3);
  EXPECT_NEAR(gainDb(Biquad::Shelf(250.0, 4.0, false), 5000.0), 0.0, 0.3);
  EXPECT_NEAR(gainDb(Biquad::Shelf(3000.0, 5.0, true), 15000.0), 5.0, 0.3);
  EXPECT_NEAR(gainDb(Biquad::Shelf(3000.0, 5.0, true), 200.0), 0.0, 0.3);
  EXPECT_NEAR(gainDb(Biquad::Bell(650.0, 0.7, -4.0), 650.0), -4.0, 0.2);
  EXPECT_NEAR(gainDb(Biquad::HighPass(160.0, 0.71), 40.0), -24.0, 1.0);
}

}  // namespace
