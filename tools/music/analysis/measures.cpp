/*
 * Turns a stereo signal into single figures or spectra that a report can compare. Loudness goes
 * through a libebur128 meter fed once with the whole signal and then queried. Spectral work starts
 * from PowerSpectrum or FrameSpectrum::At, whose unnormalised bins feed the band, slope, line and
 * centroid measures; those recover the bin width from the spectrum's length and the rate, so both
 * must belong together. Silence generally comes out as -inf dB, which Fixed can print.
 */
#include "tools/music/analysis/measures.h"

#include <ebur128.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <stdexcept>

// Clamps `to` first and then `from` against it, so a reversed or out-of-range request gives an
// empty slice: of 100 frames, (50, 500) yields 50 to 100 and (200, 300) yields none. Both channels
// must be equally long, since Frames() counts the left one.
StereoSignal StereoSignal::Slice(size_t from, size_t to) const {
  to = std::min(to, Frames());
  from = std::min(from, to);
  StereoSignal slice;
  slice.rate = rate;
  slice.left.assign(left.begin() + static_cast<long>(from), left.begin() + static_cast<long>(to));
  slice.right.assign(right.begin() + static_cast<long>(from), right.begin() + static_cast<long>(to));
  return slice;
}

// The factor 0.5 here and in Side() makes left = mid + side and right = mid - side, and keeps the
// sum of two full-scale channels within full scale.
std::vector<float> StereoSignal::Mid() const {
  std::vector<float> mid(Frames());
  for (size_t i = 0; i < mid.size(); ++i) mid[i] = 0.5f * (left[i] + right[i]);
  return mid;
}

std::vector<float> StereoSignal::Side() const {
  std::vector<float> side(Frames());
  for (size_t i = 0; i < side.size(); ++i) side[i] = 0.5f * (left[i] - right[i]);
  return side;
}

namespace {

// ebur128_destroy wants the address of the pointer so that it can null it; the parameter's own
// copy serves for that.
struct MeterDeleter {
  void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

// Returns a meter that has already heard the whole signal. `mode` must name what will be queried
// later, because libebur128 gathers just what it was initialised for.
std::unique_ptr<ebur128_state, MeterDeleter> Meter(const StereoSignal& signal, int mode) {
  std::unique_ptr<ebur128_state, MeterDeleter> meter(ebur128_init(2, static_cast<unsigned long>(signal.rate), mode));
  if (!meter) throw std::runtime_error("ebur128_init failed");
  constexpr size_t kChunk = 65536;
  std::vector<float> interleaved(2 * kChunk);
  for (size_t start = 0; start < signal.Frames(); start += kChunk) {
    // The last chunk is usually shorter; passing `count` keeps the previous chunk's leftovers in
    // the buffer out of the measurement.
    const size_t count = std::min(kChunk, signal.Frames() - start);
    for (size_t i = 0; i < count; ++i) {
      interleaved[2 * i] = signal.left[start + i];
      interleaved[2 * i + 1] = signal.right[start + i];
    }
    ebur128_add_frames_float(meter.get(), interleaved.data(), count);
  }
  return meter;
}

// Takes an amplitude, hence 20 log10, where ToDb takes a power and uses 10: a peak of 0.5 is about
// -6.02 dB.
double PeakDb(double peak) { return peak > 0.0 ? 20.0 * std::log10(peak) : -std::numeric_limits<double>::infinity(); }

}  // namespace

Loudness MeasureLoudness(const StereoSignal& signal) {
  const auto meter =
      Meter(signal, EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK | EBUR128_MODE_SAMPLE_PEAK);
  Loudness result{};
  ebur128_loudness_global(meter.get(), &result.integratedLufs);
  ebur128_loudness_range(meter.get(), &result.loudnessRange);
  double truePeak = 0.0, samplePeak = 0.0;
  // The meter reports linear peaks per channel, so the louder is picked before converting to dB.
  for (unsigned channel = 0; channel < 2; ++channel) {
    double value = 0.0;
    ebur128_true_peak(meter.get(), channel, &value);
    truePeak = std::max(truePeak, value);
    ebur128_sample_peak(meter.get(), channel, &value);
    samplePeak = std::max(samplePeak, value);
  }
  result.truePeakDb = PeakDb(truePeak);
  result.samplePeakDb = PeakDb(samplePeak);
  return result;
}

// Asks for integrated loudness alone, which spares the true-peak oversampling and the range
// statistics of MeasureLoudness.
double IntegratedLufs(const StereoSignal& signal) {
  const auto meter = Meter(signal, EBUR128_MODE_I);
  double lufs = 0.0;
  ebur128_loudness_global(meter.get(), &lufs);
  return lufs;
}

// Feeds the meter just the tail, 17640 frames at 44100 Hz. The inner min keeps the unsigned
// subtraction from wrapping when the signal is shorter than that.
double MomentaryLufs(const StereoSignal& signal) {
  const auto meter =
      Meter(signal.Slice(signal.Frames() - std::min(signal.Frames(), static_cast<size_t>(0.4 * signal.rate)),
                         signal.Frames()),
            EBUR128_MODE_M);
  double lufs = 0.0;
  ebur128_loudness_momentary(meter.get(), &lufs);
  return lufs;
}

// A signal shorter than `size` gives zeros of the usual length, so past that return at least one
// frame is averaged. 20480 samples at size 8192 give four frames, starting at 0, 4096, 8192 and
// 12288; a remainder too short for a frame is dropped. Neither the window's gain nor `size` is
// divided out, so compare levels between spectra of one size.
std::vector<double> PowerSpectrum(const std::vector<float>& mono, size_t size) {
  std::vector<double> spectrum(size / 2 + 1, 0.0);
  if (mono.size() < size) return spectrum;
  std::vector<double> frame(size);
  std::vector<fftw_complex> bins(size / 2 + 1);
  fftw_plan plan = fftw_plan_dft_r2c_1d(static_cast<int>(size), frame.data(), bins.data(), FFTW_ESTIMATE);
  std::vector<double> window(size);
  for (size_t i = 0; i < size; ++i) window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / size);
  size_t frames = 0;
  for (size_t start = 0; start + size <= mono.size(); start += size / 2, ++frames) {
    for (size_t i = 0; i < size; ++i) frame[i] = window[i] * mono[start + i];
    fftw_execute(plan);
    for (size_t k = 0; k < bins.size(); ++k) spectrum[k] += bins[k][0] * bins[k][0] + bins[k][1] * bins[k][1];
  }
  fftw_destroy_plan(plan);
  for (double& value : spectrum) value /= static_cast<double>(frames);
  return spectrum;
}

// The band is half-open, so adjoining bands share no bin, and bin 0 is left out to keep a constant
// offset from counting. A spectrum has size / 2 + 1 bins, so twice (count - 1) restores the
// transform size: 4097 bins at 44100 Hz are 5.38 Hz apart.
double BandPower(const std::vector<double>& spectrum, double rate, double lowHz, double highHz) {
  const double binHz = rate / (2.0 * static_cast<double>(spectrum.size() - 1));
  double sum = 0.0;
  for (size_t k = 1; k < spectrum.size(); ++k) {
    const double hz = static_cast<double>(k) * binHz;
    if (hz >= lowHz && hz < highHz) sum += spectrum[k];
  }
  return sum;
}

double OctaveSlopeDb(const std::vector<double>& spectrum, double rate, double lowHz, double highHz) {
  std::vector<double> octaves, levels;
  // The small tolerance keeps rounding from losing the last octave. From 100 to 800 Hz the bands
  // start at 100, 200 and 400.
  for (double low = lowHz; low * 2.0 <= highHz * 1.0001; low *= 2.0) {
    octaves.push_back(std::log2(low / lowHz));
    levels.push_back(ToDb(BandPower(spectrum, rate, low, 2.0 * low)));
  }
  const double n = static_cast<double>(octaves.size());
  double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
  for (size_t i = 0; i < octaves.size(); ++i) {
    sx += octaves[i];
    sy += levels[i];
    sxx += octaves[i] * octaves[i];
    sxy += octaves[i] * levels[i];
  }
  // Least-squares slope over x = 0, 1, 2 and so on, which needs at least two octaves for a nonzero
  // denominator. Levels of -60, -63 and -66 dB give (3 * -195 - 3 * -189) / (3 * 5 - 9) = -3 dB
  // per octave.
  return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

// Tests each bin for being a line, then rates it against the other spectrum. The range must leave
// three bins free at both ends, because the test reads k - 3 to k + 3.
std::vector<SpectralLine> LinesAbove(const std::vector<double>& lines, const std::vector<double>& surroundings,
                                     double rate, double lowHz, double highHz) {
  const double binHz = rate / (2.0 * static_cast<double>(lines.size() - 1));
  std::vector<SpectralLine> found;
  for (size_t k = static_cast<size_t>(lowHz / binHz); k < static_cast<size_t>(highHz / binHz); ++k) {
    bool line = true;
    // The comparison is strict, so two equal bins side by side disqualify each other.
    for (size_t j = k - 3; j <= k + 3; ++j) line = line && (j == k || lines[j] < lines[k]);
    if (!line) continue;
    const double hz = static_cast<double>(k) * binHz;
    // The surroundings are copied because sorting for the median would destroy the spectrum's
    // order. Around 1000 Hz they span about 891 to 1122 Hz.
    std::vector<double> around(surroundings.begin() + static_cast<long>(hz / std::exp2(1.0 / 6) / binHz),
                               surroundings.begin() + static_cast<long>(hz * std::exp2(1.0 / 6) / binHz));
    std::sort(around.begin(), around.end());
    found.push_back({ToDb(lines[k]) - ToDb(around[around.size() / 2]), hz});
  }
  std::sort(found.begin(), found.end(),
            [](const SpectralLine& a, const SpectralLine& b) { return a.excessDb > b.excessDb; });
  return found;
}

// Keeps the FFTW plan with the buffers it was made for. The plan holds their raw addresses, so
// neither vector may be resized or replaced while it lives.
struct FrameSpectrum::Plan {
  std::vector<double> frame;
  std::vector<fftw_complex> bins;
  fftw_plan plan;
  ~Plan() { fftw_destroy_plan(plan); }
};

FrameSpectrum::FrameSpectrum(size_t size)
    : plan_(new Plan{std::vector<double>(size), std::vector<fftw_complex>(size / 2 + 1), nullptr}),
      window_(size),
      power_(size / 2 + 1) {
  // Planned after the buffers exist in their final place, since their addresses go into the plan.
  plan_->plan = fftw_plan_dft_r2c_1d(static_cast<int>(size), plan_->frame.data(), plan_->bins.data(), FFTW_ESTIMATE);
  for (size_t i = 0; i < size; ++i) window_[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / size);
}

// Defined here, where Plan is complete, because unique_ptr must see the whole type to delete it.
FrameSpectrum::~FrameSpectrum() = default;

// Uses the same window and scale as one frame of PowerSpectrum, without averaging. The result
// refers to a member that the next call overwrites, so copy it to compare two moments.
const std::vector<double>& FrameSpectrum::At(const std::vector<float>& mono, size_t start) {
  for (size_t i = 0; i < window_.size(); ++i)
    plan_->frame[i] = start + i < mono.size() ? window_[i] * mono[start + i] : 0.0;
  fftw_execute(plan_->plan);
  for (size_t k = 0; k < power_.size(); ++k)
    power_[k] = plan_->bins[k][0] * plan_->bins[k][0] + plan_->bins[k][1] * plan_->bins[k][1];
  return power_;
}

// Mean frequency weighted by power: equal power at 100 and 300 Hz gives 200 Hz. A spectrum with no
// power above bin 0 gives 0.
double Centroid(const std::vector<double>& spectrum, double rate) {
  const double binHz = rate / (2.0 * static_cast<double>(spectrum.size() - 1));
  double weighted = 0.0, total = 0.0;
  for (size_t k = 1; k < spectrum.size(); ++k) {
    weighted += spectrum[k] * static_cast<double>(k) * binHz;
    total += spectrum[k];
  }
  return total > 0.0 ? weighted / total : 0.0;
}

namespace {

// One state-variable stage with Butterworth damping for its place in a 4th-order cascade.
std::vector<float> Filtered(const std::vector<float>& mono, double rate, double hz, bool high) {
  std::vector<float> signal = mono;
  // The tangent prewarps the cutoff so that it lands on `hz` despite the digital frequency
  // warping; `hz` must stay below half the rate.
  const double g = std::tan(std::numbers::pi * hz / rate);
  for (double k : {0.7654, 1.8478}) {  // 2 sin(pi/8) and 2 sin(3 pi/8): the two pole pairs
    const double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    // The two integrator states start from rest for each stage, and the second stage filters the
    // first one's output in place.
    double ic1 = 0.0, ic2 = 0.0;
    for (float& sample : signal) {
      const double v3 = sample - ic2;
      const double v1 = a1 * ic1 + a2 * v3;
      const double v2 = ic2 + a2 * ic1 + a3 * v3;
      ic1 = 2.0 * v1 - ic1;
      ic2 = 2.0 * v2 - ic2;
      // v1 is the band-pass and v2 the low-pass output; what remains of the input after removing k
      // * v1 and v2 is the high-pass.
      sample = static_cast<float>(high ? sample - k * v1 - v2 : v2);
    }
  }
  return signal;
}

}  // namespace

std::vector<float> LowPassed(const std::vector<float>& mono, double rate, double hz) {
  return Filtered(mono, rate, hz, false);
}
std::vector<float> HighPassed(const std::vector<float>& mono, double rate, double hz) {
  return Filtered(mono, rate, hz, true);
}

// Sound in one channel alone gives 0 dB, as mid and side are then equal; identical, non-silent
// channels give -inf.
double SideToMidDb(const StereoSignal& signal) {
  double mid = 0.0, side = 0.0;
  for (size_t i = 0; i < signal.Frames(); ++i) {
    const double m = 0.5 * (signal.left[i] + signal.right[i]), s = 0.5 * (signal.left[i] - signal.right[i]);
    mid += m * m;
    side += s * s;
  }
  return ToDb(side) - ToDb(mid);
}

// Means are not subtracted, so a constant offset in the channels counts too. If either channel is
// silent the result is 0 rather than a division by zero.
double LeftRightCorrelation(const StereoSignal& signal) {
  double lr = 0.0, ll = 0.0, rr = 0.0;
  for (size_t i = 0; i < signal.Frames(); ++i) {
    lr += static_cast<double>(signal.left[i]) * signal.right[i];
    ll += static_cast<double>(signal.left[i]) * signal.left[i];
    rr += static_cast<double>(signal.right[i]) * signal.right[i];
  }
  return ll > 0.0 && rr > 0.0 ? lr / std::sqrt(ll * rr) : 0.0;
}

double ToDb(double power) { return power > 0.0 ? 10.0 * std::log10(power) : -std::numeric_limits<double>::infinity(); }

// Infinities are spelled here because printf may write them as "inf" or "infinity" depending on
// the platform.
std::string Fixed(double value, int decimals) {
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}
