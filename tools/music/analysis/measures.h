#pragma once
// Measurements of a stereo signal: loudness and peaks (libebur128), spectra (FFTW), width.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct StereoSignal {
  double rate = 44100.0;
  std::vector<float> left, right;

  size_t Frames() const { return left.size(); }
  // Frames [from, to), clamped.
  StereoSignal Slice(size_t from, size_t to) const;
  std::vector<float> Mid() const;
  std::vector<float> Side() const;
};

struct Loudness {
  double integratedLufs;  // -inf for silence
  double loudnessRange;   // LU, EBU Tech 3342
  double truePeakDb;      // dBTP, the louder channel
  double samplePeakDb;    // dBFS
};
Loudness MeasureLoudness(const StereoSignal& signal);
double IntegratedLufs(const StereoSignal& signal);
// The momentary loudness (400 ms) of the signal's last 400 ms; -inf below the meter's floor.
double MomentaryLufs(const StereoSignal& signal);

// Mean power spectrum (Welch, Hann window, half-overlapping) of a mono signal; bin k is k * rate / size Hz.
std::vector<double> PowerSpectrum(const std::vector<float>& mono, size_t size = 8192);

// Power between `lowHz` and `highHz` of a spectrum made by PowerSpectrum.
double BandPower(const std::vector<double>& spectrum, double rate, double lowHz, double highHz);

// How the level per octave falls from `lowHz` to `highHz`: the least-squares slope, in dB per octave,
// of the power of each whole octave band from `lowHz` up.
double OctaveSlopeDb(const std::vector<double>& spectrum, double rate, double lowHz, double highHz);

// A spectral line: a bin louder than the three on each side, and how far it stands above the
// median of the surroundings' bins within a sixth of an octave.
struct SpectralLine {
  double excessDb, hz;
};
// The lines of `lines` between `lowHz` and `highHz` against `surroundings` (two spectra from
// PowerSpectrum of one size), strongest first.
std::vector<SpectralLine> LinesAbove(const std::vector<double>& lines, const std::vector<double>& surroundings,
                                     double rate, double lowHz, double highHz);

// Spectral centroid in Hz.
double Centroid(const std::vector<double>& spectrum, double rate);

// Power spectra of single Hann-windowed frames, for measures that follow notes through time.
class FrameSpectrum {
 public:
  explicit FrameSpectrum(size_t size);
  ~FrameSpectrum();
  // The power spectrum of the `size` frames of `mono` from `start`, zero past its end; bin k is
  // k * rate / size Hz. Valid until the next call.
  const std::vector<double>& At(const std::vector<float>& mono, size_t start);

 private:
  struct Plan;
  std::unique_ptr<Plan> plan_;
  std::vector<double> window_, power_;
};

// The signal through a 4th-order Butterworth-like low- or high-pass (two cascaded state-variable stages).
std::vector<float> LowPassed(const std::vector<float>& mono, double rate, double hz);
std::vector<float> HighPassed(const std::vector<float>& mono, double rate, double hz);

// Side energy over mid energy, in dB; and the Pearson correlation of left and right.
double SideToMidDb(const StereoSignal& signal);
double LeftRightCorrelation(const StereoSignal& signal);

double ToDb(double power);  // 10 log10, with -inf for 0
std::string Fixed(double value, int decimals = 1);
