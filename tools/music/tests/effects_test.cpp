// The master limiter: nothing passes the ceiling, and what is quiet far from a peak is untouched.

#include "tools/music/synth/effects.h"

#include <gtest/gtest.h>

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

}  // namespace
