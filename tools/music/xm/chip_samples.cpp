#include "tools/music/xm/chip_samples.h"

#include <cmath>
#include <numbers>

#include "tools/common/seeded_random.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Every cycle peaks at the same level, so the pattern's volumes alone set the balance.
constexpr double kLoopLevel = 24000.0;
constexpr double kDrumLevel = 32000.0;
constexpr int kHarmonics = 18;
constexpr int kBassHarmonics = 48;  // low notes need them: 48 x 55 Hz reaches 2.6 kHz at A1
// Where the upper harmonics start to roll off, as a second-order low-pass would: the lead and the
// chords sit high, where a pulse's full series fizzes at 4-7 kHz; the bass low.
constexpr double kPulseCorner = 3.0, kSawCorner = 8.0;

int16_t ToSample(double value, double level) {
  return static_cast<int16_t>(std::lround(std::fmax(-1.0, std::fmin(1.0, value)) * level));
}

double RollOff(int harmonic, double corner) { return 1.0 / (1.0 + (harmonic / corner) * (harmonic / corner)); }

template <typename Shape>
std::vector<int16_t> Cycle(Shape shape) {
  std::vector<double> values(kCycleFrames);
  double peak = 0.0;
  for (int i = 0; i < kCycleFrames; ++i) {
    values[i] = shape(static_cast<double>(i) / kCycleFrames);
    peak = std::fmax(peak, std::fabs(values[i]));
  }
  std::vector<int16_t> cycle(kCycleFrames);
  for (int i = 0; i < kCycleFrames; ++i) cycle[i] = ToSample(values[i] / peak, kLoopLevel);
  return cycle;
}

// Lanczos' sigma factor: tapers a cut Fourier series so its ripple does not ring at the jumps.
double Sigma(int harmonic, int count) {
  const double x = std::numbers::pi * harmonic / (count + 1);
  return std::sin(x) / x;
}

template <typename Voice>
std::vector<int16_t> OneShot(double seconds, Voice voice) {
  std::vector<int16_t> frames(static_cast<size_t>(seconds * kDrumRate));
  for (size_t i = 0; i < frames.size(); ++i)
    frames[i] = ToSample(voice(static_cast<double>(i) / kDrumRate), kDrumLevel);
  return frames;
}

}  // namespace

// Fourier series cut short: the cycles stay bright but alias far less when played high.
// Neither has a DC term, which would click under the envelopes as the loop repeats.
std::vector<int16_t> PulseCycle(double duty, int harmonics) {
  return Cycle([duty, harmonics](double phase) {
    double sum = 0.0;
    for (int k = 1; k <= harmonics; ++k) {
      sum += Sigma(k, harmonics) * RollOff(k, kPulseCorner) * std::sin(std::numbers::pi * k * duty) / k *
             std::cos(kTwoPi * k * (phase - duty / 2));
    }
    return sum;
  });
}

std::vector<int16_t> SawCycle() {
  return Cycle([](double phase) {
    double sum = 0.0;
    for (int k = 1; k <= kBassHarmonics; ++k)
      sum += Sigma(k, kBassHarmonics) * RollOff(k, kSawCorner) * std::sin(kTwoPi * k * phase) / k;
    return sum;
  });
}

// The triangle's odd harmonics, band-limited like the others: the naive shape's run to the 63rd
// sings on at 4-7 kHz under the counter-melody.
std::vector<int16_t> TriangleCycle() {
  return Cycle([](double phase) {
    double sum = 0.0;
    for (int k = 1; k <= kHarmonics; k += 2)
      sum += Sigma(k, kHarmonics) * ((k / 2) % 2 ? -1.0 : 1.0) / (k * k) * std::sin(kTwoPi * k * phase);
    return sum;
  });
}

std::vector<int16_t> KickSample() {
  double phase = 0.0;
  return OneShot(0.32, [&phase](double t) {
    const double frequency = 48.0 + 150.0 * std::exp(-t / 0.03);
    phase += kTwoPi * frequency / kDrumRate;
    return 1.2 * std::tanh(1.6 * std::sin(phase) * std::exp(-t / 0.12));
  });
}

std::vector<int16_t> SnareSample() {
  SeededRandom random(0x5EA7);
  double lowPassed = 0.0;
  return OneShot(0.26, [&](double t) {
    const double noise = random.Bipolar();
    lowPassed += 0.35 * (noise - lowPassed);
    const double bright = noise - 0.6 * lowPassed;
    const double body = std::sin(kTwoPi * 190.0 * t) * std::exp(-t / 0.05);
    return 0.75 * bright * std::exp(-t / 0.09) + 0.6 * body;
  });
}

std::vector<int16_t> HatSample() {
  SeededRandom random(0x4A7);
  double previous = 0.0;
  return OneShot(0.09, [&](double t) {
    const double noise = random.Bipolar();
    const double highPassed = noise - previous;  // first difference: only the hiss remains
    previous = noise;
    return 0.55 * highPassed * std::exp(-t / 0.022);
  });
}

std::vector<int16_t> BellSample() {
  // Two-operator FM at a 3.5 ratio: the inharmonic partials of a small bell, brightest at the strike.
  const double fundamental = kDrumRate / kCycleFrames;
  return OneShot(1.4, [fundamental](double t) {
    const double index = 0.1 + 0.8 * std::exp(-t / 0.06);
    const double modulator = std::sin(kTwoPi * 3.5 * fundamental * t);
    const double attack = std::fmin(1.0, t / 0.002);
    return 0.8 * attack * std::exp(-t / 0.45) * std::sin(kTwoPi * fundamental * t + index * modulator);
  });
}
