#pragma once
// A small seeded generator (SplitMix64) with our own conversions, so a seed gives the same numbers
// on every machine and with any standard library, which <random>'s distributions do not promise.
// The asset generators draw from it.
#include <cmath>
#include <cstdint>
#include <numbers>

class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }  // [0, 1)
  double Bipolar() { return 2.0 * Uniform() - 1.0; }                          // [-1, 1)
  double Range(double low, double high) { return low + (high - low) * Uniform(); }
  double Normal() {
    const double u = 1 - Uniform(), v = Uniform();
    return std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi * v);
  }

 private:
  std::uint64_t state_;
};
