#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/common/seeded_random.h"
#include "tools/music/analysis/measures.h"
#include "tools/music/analysis/reports.h"
#include "tools/music/analysis/wave_reader.h"
#include "tools/music/creak/creak_model.h"

namespace {

constexpr double kRate = 8000.0;

double Rms(const std::vector<float>& signal, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(signal[i]) * signal[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// The rate of the slips in a frame: the strongest period of the creak's envelope (rectified,
// mean removed) by normalised autocorrelation, as a frequency; 0 when nothing repeats clearly enough.
double SlipHz(const std::vector<float>& signal, size_t from, size_t length) {
  const int longest = static_cast<int>(kRate / 60.0);
  std::vector<double> envelope(length + static_cast<size_t>(longest));
  double mean = 0.0;
  for (size_t i = 0; i < envelope.size(); ++i) mean += envelope[i] = std::fabs(signal[from + i]);
  mean /= static_cast<double>(envelope.size());
  for (double& value : envelope) value -= mean;
  double best = 0.0;
  int bestLag = 0;
  for (int lag = static_cast<int>(kRate / 1600.0); lag <= longest; ++lag) {
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < length; ++i) {
      const double a = envelope[i], b = envelope[i + static_cast<size_t>(lag)];
      ab += a * b;
      aa += a * a;
      bb += b * b;
    }
    const double score = aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
    if (score > best) {
      best = score;
      bestLag = lag;
    }
  }
  return best > 0.4 ? kRate / bestLag : 0.0;
}

void PrintPushes(const std::vector<float>& creak) {
  const size_t fifth = creak.size() / 5, hop = 80, frame = 256;
  std::printf(
      "\npushes (one per fifth): level, where the swell peaks, rise and fall times to -20 dB, the rate of the slips "
      "(its pitch)\n");
  for (size_t push = 0; push < 5; ++push) {
    std::vector<double> envelope;
    for (size_t at = push * fifth; at + frame <= (push + 1) * fifth; at += hop)
      envelope.push_back(Rms(creak, at, at + frame));
    const size_t top = static_cast<size_t>(std::max_element(envelope.begin(), envelope.end()) - envelope.begin());
    size_t rise = top, fall = top;
    while (rise > 0 && envelope[rise] > 0.1 * envelope[top]) --rise;
    while (fall + 1 < envelope.size() && envelope[fall] > 0.1 * envelope[top]) ++fall;

    std::vector<double> pitches;
    int jumps = 0, squeal = 0, voiced = 0;
    double previous = 0.0;
    for (size_t at = push * fifth; at + frame + 140 <= (push + 1) * fifth; at += hop) {
      if (Rms(creak, at, at + frame) < 0.05 * envelope[top]) {
        previous = 0.0;
        continue;
      }
      const double hz = SlipHz(creak, at, frame);
      if (hz > 0.0) {
        ++voiced;
        pitches.push_back(hz);
        if (hz > 700.0) ++squeal;
        if (previous > 0.0 && std::fabs(12.0 * std::log2(hz / previous)) > 3.0) ++jumps;
      }
      previous = hz;
    }
    std::sort(pitches.begin(), pitches.end());
    std::printf(
        "  %zu: RMS %s dBFS; peak at %.0f %% of the fifth; rise %.2f s, fall %.2f s; pitch %s-%s Hz (median %s) in %d "
        "frames, %d jumps over 3 semitones, %d frames over 700 Hz\n",
        push, Fixed(20.0 * std::log10(Rms(creak, push * fifth, (push + 1) * fifth))).c_str(),
        100.0 * static_cast<double>(top) / static_cast<double>(envelope.size()),
        static_cast<double>((top - rise) * hop) / kRate, static_cast<double>((fall - top) * hop) / kRate,
        pitches.empty() ? "-" : Fixed(pitches.front(), 0).c_str(),
        pitches.empty() ? "-" : Fixed(pitches.back(), 0).c_str(),
        pitches.empty() ? "-" : Fixed(pitches[pitches.size() / 2], 0).c_str(), voiced, jumps, squeal);
  }
}

void PrintQuietest(const std::vector<float>& creak) {
  size_t silent = 0, run = 0, longest = 0;
  for (float value : creak) {
    const bool zero = std::fabs(value) < 1.0f / 32768.0f;
    silent += zero;
    run = zero ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  double quietest = 1.0;
  for (size_t at = 0; at + 400 <= creak.size(); at += 100) quietest = std::min(quietest, Rms(creak, at, at + 400));
  std::printf("digital silence: %zu samples (%.1f %%), longest run %.3f s; quietest 50 ms: %s dBFS\n", silent,
              100.0 * static_cast<double>(silent) / static_cast<double>(creak.size()),
              static_cast<double>(longest) / kRate,
              Fixed(quietest > 0.0 ? 20.0 * std::log10(quietest) : -300.0).c_str());
}

// How the generator's downsampler treats tones at the simulation's rate: those above 4 kHz
// cannot be held by the 8 kHz file and should vanish rather than fold back.
void PrintDownsampler() {
  const double rate = kRate * kCreakOversampling;
  const size_t frames = 65536;
  const auto gainDb = [&](double hz) {
    std::vector<double> tone(frames);
    for (size_t i = 0; i < frames; ++i) tone[i] = std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate);
    const std::vector<double> output = DownsampleToCreakRate(tone);
    double sum = 0.0;
    for (size_t i = 1000; i + 1000 < output.size(); ++i) sum += output[i] * output[i];
    return 10.0 * std::log10(sum / static_cast<double>(output.size() - 2000) / 0.5 + 1e-30);
  };
  double worst = -300.0, worstHz = 0.0;
  for (double hz = 4400.0; hz < 32000.0; hz += 300.0) {
    const double db = gainDb(hz);
    if (db > worst) {
      worst = db;
      worstHz = hz;
    }
  }
  std::printf("downsampler: tones from 4.4 to 32 kHz fold back at %s dB at worst (%.0f Hz);", Fixed(worst).c_str(),
              worstHz);
  for (double hz : {1000.0, 2500.0, 3500.0}) std::printf(" %.0f Hz passes at %s dB;", hz, Fixed(gainDb(hz), 2).c_str());
  std::printf("\n");
}

}  // namespace

void ReportCreak(const std::string& wavPath) {
  const Wave wave = ParseWave(ReadFileBytes(wavPath));
  if (wave.samples.empty()) throw std::runtime_error("cannot read " + wavPath);
  std::vector<float> creak;
  for (int16_t sample : wave.samples) creak.push_back(sample / 32768.0f);
  std::printf("=== creak: %s\n", wavPath.c_str());
  std::printf("format %u, %u channel(s), %u Hz, %u bits; %zu samples (%.3f s)\n", wave.format, wave.channels, wave.rate,
              wave.bits, creak.size(), static_cast<double>(creak.size()) / wave.rate);
  float peak = 0.0f;
  for (float value : creak) peak = std::max(peak, std::fabs(value));
  const std::vector<double> spectrum = PowerSpectrum(creak, 1024);
  const double total = BandPower(spectrum, kRate, 0, 4000);
  std::printf(
      "peak %s dBFS; centroid %.0f Hz; energy under 300 Hz %.1f %%, 300-1500 Hz %.1f %%, above 1.5 kHz %.1f %%\n",
      Fixed(20.0 * std::log10(peak), 2).c_str(), Centroid(spectrum, kRate),
      100.0 * BandPower(spectrum, kRate, 0, 300) / total, 100.0 * BandPower(spectrum, kRate, 300, 1500) / total,
      100.0 * BandPower(spectrum, kRate, 1500, 4000) / total);
  PrintQuietest(creak);
  PrintPushes(creak);
  PrintDownsampler();
  std::printf("\n");
}
