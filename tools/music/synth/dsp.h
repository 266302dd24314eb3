#pragma once
// Building blocks of the synthesiser: band-limited oscillators, envelopes and filters.
// Everything is plain double arithmetic, so a render is the same on every run.

#include <cmath>
#include <numbers>

constexpr double kSampleRate = 44100.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

inline double HzFromMidi(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }
inline double DecibelsToGain(double decibels) { return std::pow(10.0, decibels / 20.0); }

// The polyBLEP residual: subtracted at a waveform's jumps, it rounds them off over one sample on
// each side, which removes most of the aliasing of a naive saw or pulse.
inline double PolyBlep(double phase, double increment) {
  if (phase < increment) {
    const double t = phase / increment;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - increment) {
    const double t = (phase - 1.0) / increment;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// A phase accumulator in cycles; `increment` is frequency / sample rate.
struct Phase {
  double value = 0.0;
  double Advance(double increment) {
    value += increment;
    value -= std::floor(value);
    return value;
  }
};

inline double SawWave(double phase, double increment) { return 2.0 * phase - 1.0 - PolyBlep(phase, increment); }

inline double PulseWave(double phase, double increment, double width) {
  double shifted = phase + (1.0 - width);
  shifted -= std::floor(shifted);
  return (phase < width ? 1.0 : -1.0) + PolyBlep(phase, increment) - PolyBlep(shifted, increment);
}

inline double TriangleWave(double phase) { return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase; }

// Attack, decay, sustain, release in seconds; `Level` is evaluated from the note's start, with the
// release starting at `gate` seconds from the level reached there.
struct Adsr {
  double attack = 0.005;
  double decay = 0.1;
  double sustain = 1.0;
  double release = 0.05;

  double HeldLevel(double t) const {
    if (t < attack) return t / attack;
    const double sinceAttack = t - attack;
    return sustain + (1.0 - sustain) * std::exp(-sinceAttack / decay);
  }
  double Level(double t, double gate) const {
    if (t < gate) return HeldLevel(t);
    return HeldLevel(gate) * std::exp(-(t - gate) / release);
  }
  // Time after the gate by which the release has faded below -60 dB.
  double Tail() const { return release * 7.0; }
};

// Topology-preserving state-variable filter (Zavalishin): stable while the cutoff moves every
// sample, which the filter sweeps rely on.
struct StateVariableFilter {
  double ic1 = 0.0, ic2 = 0.0;
  double low = 0.0, band = 0.0, high = 0.0;

  void Process(double input, double cutoffHz, double resonance) {
    Tune(cutoffHz, resonance);
    const double v3 = input - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    low = v2;
    band = v1;
    high = input - k * v1 - v2;
  }
  double LowPass(double input, double cutoffHz, double resonance = 0.0) {
    Process(input, cutoffHz, resonance);
    return low;
  }
  double HighPass(double input, double cutoffHz, double resonance = 0.0) {
    Process(input, cutoffHz, resonance);
    return high;
  }
  double BandPass(double input, double cutoffHz, double resonance = 0.0) {
    Process(input, cutoffHz, resonance);
    return band;
  }

 private:
  // The tangent is the costly part; a cutoff that moved by less than 0.2 % (3 cents) keeps
  // the coefficients it has.
  void Tune(double cutoffHz, double resonance) {
    if (std::fabs(cutoffHz - tunedCutoff) < 0.002 * tunedCutoff && resonance == tunedResonance) return;
    tunedCutoff = cutoffHz;
    tunedResonance = resonance;
    const double g = std::tan(std::numbers::pi * std::fmin(cutoffHz, 0.45 * kSampleRate) / kSampleRate);
    k = 2.0 - 2.0 * resonance;  // resonance in [0, 1)
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  double tunedCutoff = -1.0, tunedResonance = -1.0;
  double k = 2.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
};

// A second-order section from the audio EQ cookbook (Bristow-Johnson): shelves, a bell and a
// high-pass, for the master's tone, whose settings never move.
struct Biquad {
  static Biquad Bell(double hz, double q, double gainDb) {
    const double a = std::pow(10.0, gainDb / 40.0), w = kTwoPi * hz / kSampleRate, alpha = std::sin(w) / (2.0 * q);
    return Normalised(1.0 + alpha * a, -2.0 * std::cos(w), 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * std::cos(w),
                      1.0 - alpha / a);
  }
  static Biquad Shelf(double hz, double gainDb, bool high) {
    const double a = std::pow(10.0, gainDb / 40.0), w = kTwoPi * hz / kSampleRate;
    const double cosine = std::cos(w), root = 2.0 * std::sqrt(a) * std::sin(w) / 2.0 * std::numbers::sqrt2;
    const double sign = high ? -1.0 : 1.0;  // the high shelf is the low one with the frequency axis turned
    return Normalised(
        a * ((a + 1.0) - sign * (a - 1.0) * cosine + root), sign * 2.0 * a * ((a - 1.0) - sign * (a + 1.0) * cosine),
        a * ((a + 1.0) - sign * (a - 1.0) * cosine - root), (a + 1.0) + sign * (a - 1.0) * cosine + root,
        -sign * 2.0 * ((a - 1.0) + sign * (a + 1.0) * cosine), (a + 1.0) + sign * (a - 1.0) * cosine - root);
  }
  static Biquad HighPass(double hz, double q) {
    const double w = kTwoPi * hz / kSampleRate, alpha = std::sin(w) / (2.0 * q), cosine = std::cos(w);
    return Normalised((1.0 + cosine) / 2.0, -(1.0 + cosine), (1.0 + cosine) / 2.0, 1.0 + alpha, -2.0 * cosine,
                      1.0 - alpha);
  }
  double Process(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }

  double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
  double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

 private:
  static Biquad Normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    Biquad section;
    section.b0 = b0 / a0;
    section.b1 = b1 / a0;
    section.b2 = b2 / a0;
    section.a1 = a1 / a0;
    section.a2 = a2 / a0;
    return section;
  }
};

// One-pole smoother / low-pass.
struct OnePole {
  double state = 0.0;
  double coefficient = 0.0;
  void SetCutoff(double hz) { coefficient = 1.0 - std::exp(-kTwoPi * hz / kSampleRate); }
  double LowPass(double input) { return state += coefficient * (input - state); }
  double HighPass(double input) { return input - LowPass(input); }
};
