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

// One-pole smoother / low-pass.
struct OnePole {
  double state = 0.0;
  double coefficient = 0.0;
  void SetCutoff(double hz) { coefficient = 1.0 - std::exp(-kTwoPi * hz / kSampleRate); }
  double LowPass(double input) { return state += coefficient * (input - state); }
  double HighPass(double input) { return input - LowPass(input); }
};
