/*
 * Converts 16-bit audio to interleaved stereo at another rate by taking, for each output frame, a
 * weighted sum of the input frames around its time. The weights come from one half of a symmetric
 * kernel, tabulated on first use and read by linear interpolation. When the rate falls, the kernel
 * is widened and scaled down by the same factor, which lowers its cut-off and keeps the loudness.
 * Input frames outside the span count as silence.
 */
#include "audio/resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kZeroCrossings = 8;  // on each side of the kernel's centre
constexpr int kStepsPerCrossing = 256;
constexpr double kKaiserBeta = 7.0;  // about 70 dB of stopband

// Sums the power series of the modified Bessel function I0, making each term from the last, until
// a term adds no more than 1e-12 of the sum.
double BesselI0(double x) {
  double sum = 1.0, term = 1.0;
  for (int k = 1; term > 1e-12 * sum; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
  }
  return sum;
}

// sinc(x) under a Kaiser window, for x from 0 to kZeroCrossings, one entry past the end.
const std::vector<double>& KernelTable() {
  static const std::vector<double> table = [] {
    constexpr int size = kZeroCrossings * kStepsPerCrossing;
    // Entry 2048 stands for x = 8 and entry 2049 stays zero, so that Kernel can read table[i + 1]
    // even there.
    std::vector<double> t(size + 2, 0.0);
    for (int i = 0; i <= size; ++i) {
      const double x = static_cast<double>(i) / kStepsPerCrossing;
      const double sinc = i == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
      const double u = x / kZeroCrossings;
      t[i] = sinc * BesselI0(kKaiserBeta * std::sqrt(std::max(0.0, 1 - u * u))) / BesselI0(kKaiserBeta);
    }
    return t;
  }();
  return table;
}

double Kernel(const std::vector<double>& table, double x) {
  const double at = std::abs(x) * kStepsPerCrossing;
  const auto i = static_cast<std::size_t>(at);
  if (i >= table.size() - 1) return 0.0;
  const double frac = at - static_cast<double>(i);
  return table[i] + (table[i + 1] - table[i]) * frac;
}

std::int16_t ToSample(double value) {
  // The kernel's negative lobes can push peaks past full scale, hence the clamp.
  return static_cast<std::int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
}

}  // namespace

std::vector<std::int16_t> ResampleToStereo(std::span<const std::int16_t> samples, unsigned channels,
                                           std::uint32_t fromRate, std::uint32_t toRate, std::uint64_t frames) {
  const std::int64_t inputFrames = static_cast<std::int64_t>(samples.size() / channels);
  std::vector<std::int16_t> out(2 * frames);
  if (fromRate == toRate) {
    // Frames past the input's end keep the zeros that out was created with.
    for (std::uint64_t i = 0; i < frames && static_cast<std::int64_t>(i) < inputFrames; ++i) {
      out[2 * i] = samples[channels * i];
      out[2 * i + 1] = samples[channels * i + channels - 1];
    }
    return out;
  }
  const std::vector<double>& table = KernelTable();
  // Below the lower of the two Nyquist frequencies, so that shrinking the rate does not alias.
  const double cutoff = std::min(1.0, static_cast<double>(toRate) / fromRate);
  // From 88200 to 44100 Hz the cutoff is 0.5, so the sum reaches 16 input frames each way instead
  // of 8.
  const double reach = kZeroCrossings / cutoff;  // input frames on each side
  for (std::uint64_t j = 0; j < frames; ++j) {
    const double t = static_cast<double>(j) * fromRate / toRate;
    const std::int64_t first = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(t - reach)));
    const std::int64_t last = std::min<std::int64_t>(inputFrames - 1, static_cast<std::int64_t>(std::floor(t + reach)));
    double left = 0.0, right = 0.0;
    for (std::int64_t k = first; k <= last; ++k) {
      const double weight = cutoff * Kernel(table, (t - static_cast<double>(k)) * cutoff);
      left += weight * samples[channels * k];
      right += weight * samples[channels * k + channels - 1];
    }
    out[2 * j] = ToSample(left);
    out[2 * j + 1] = ToSample(right);
  }
  return out;
}
