// A small seeded generator whose sequence is fixed by this file alone, so the generated
// resources are identical on every machine and library version.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

namespace strokes {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}

  uint64_t Next() {  // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  // Uniform in [-amplitude, amplitude).
  double Symmetric(double amplitude) { return Uniform(-amplitude, amplitude); }
  double Angle() { return Uniform(0.0, 2.0 * std::numbers::pi); }

 private:
  uint64_t state_;
};

}  // namespace strokes
