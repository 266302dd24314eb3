/*
 * Measures a recorded creak and prints its level, spectrum, silences and five pushes, then tests
 * the generator's downsampler. ReportCreak turns the 16-bit samples into floats once and hands
 * that vector to the printing functions, which share no other state. PrintPushes cuts it into
 * fifths, slides short frames along each, and gathers a tick rate, a resonance and a pitch from
 * the frames that are loud enough, to be boiled down to percentiles. A rate of 0 from
 * PeriodicityHz means nothing was found and stays out of those lists. PrintDownsampler works on
 * tones of its own and needs no recording.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/music/analysis/measures.h"
#include "tools/music/analysis/pitch.h"
#include "tools/music/analysis/reports.h"
#include "tools/music/analysis/wave_reader.h"
#include "tools/music/creak/creak_model.h"

namespace {

// Lags, filter settings and band edges below are reckoned at this rate, so the figures hold for an
// 8 kHz recording; the rate in the file's header serves for the printed format and duration.
constexpr double kRate = 8000.0;

// The range is half open and must lie within the signal; an empty one gives 0 instead of a
// division by zero.
double Rms(const std::vector<float>& signal, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(signal[i]) * signal[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// The strongest period of `signal` over [from, from + length) between `shortest` and `longest`
// samples, by normalised autocorrelation with the mean removed, as a rate in Hz; 0 when nothing
// repeats clearly enough.
template <typename Signal>
double PeriodicityHz(const Signal& signal, size_t from, size_t length, int shortest, int longest) {
  // The largest lag tried is longest + 1, so the last sample read is from + length + longest. A
  // shortest period of 1 would bring in lag 0, where a signal matches itself perfectly.
  if (from + length + static_cast<size_t>(longest) + 1 > signal.size() || shortest < 2) return 0.0;
  double mean = 0.0;
  // The mean covers the frame and the stretch its delayed copies reach into. Left in, the offset
  // of an envelope that is never negative would make every lag look like a match.
  for (size_t i = from; i < from + length + static_cast<size_t>(longest); ++i) mean += signal[i];
  mean /= static_cast<double>(length + static_cast<size_t>(longest));
  std::vector<double> scores;
  // One lag more is scored on each side, so that the shortest and longest periods have neighbours
  // to be compared with. Entry k therefore belongs to lag shortest - 1 + k.
  for (int lag = shortest - 1; lag <= longest + 1; ++lag) {
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = from; i < from + length; ++i) {
      const double a = signal[i] - mean, b = signal[i + static_cast<size_t>(lag)] - mean;
      ab += a * b;
      aa += a * a;
      bb += b * b;
    }
    // Dividing by both energies keeps the score between -1 and 1 whatever the level; a flat
    // stretch scores 0.
    scores.push_back(aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0);
  }
  // Only a peak of the autocorrelation is a period, and the shortest strong one: the longer ones
  // are its multiples.
  double best = 0.0;
  for (size_t k = 1; k + 1 < scores.size(); ++k)
    if (scores[k] >= scores[k - 1] && scores[k] > scores[k + 1]) best = std::max(best, scores[k]);
  int bestLag = 0;
  // With a true period of 40 samples, lags 40, 80 and 120 score nearly alike. The first one within
  // 85 % of the best is taken, so the answer is 8000 / 40 = 200 Hz even if lag 80 scores slightly
  // higher.
  for (size_t k = 1; k + 1 < scores.size() && bestLag == 0; ++k) {
    if (scores[k] >= scores[k - 1] && scores[k] > scores[k + 1] && scores[k] >= 0.85 * best)
      bestLag = shortest - 1 + static_cast<int>(k);
  }
  // A best score above 0.4 came from a peak that also passes its own 85 % test, so bestLag cannot
  // be 0 in this division.
  return best > 0.4 ? kRate / bestLag : 0.0;
}

// The power spectrum of `length` samples from `from`; bin k is k * 8000 / 4096 Hz.
std::vector<double> FrameAt(const std::vector<float>& creak, size_t from, FrameSpectrum& spectra, size_t length) {
  // The end is clipped to the recording, so a frame near it may come out shorter than asked; from
  // itself must not lie past the end.
  const std::vector<float> frame(creak.begin() + static_cast<long>(from),
                                 creak.begin() + static_cast<long>(std::min(creak.size(), from + length)));
  return spectra.At(frame, 0);
}

// The resonance heard: the strongest spectral peak from 150 Hz to 1.5 kHz, refined between bins.
double ResonanceHz(const std::vector<double>& spectrum) {
  const double binHz = kRate / 4096.0;
  // At 1.953 Hz a bin the search runs from bin 76 to bin 767. The refinement reads one bin further
  // on each side, so the spectrum must reach at least bin 768.
  size_t best = static_cast<size_t>(150.0 / binHz);
  for (size_t k = best; k < static_cast<size_t>(1500.0 / binHz); ++k)
    if (spectrum[k] > spectrum[best]) best = k;
  const double a = std::log(spectrum[best - 1] + 1e-30), b = std::log(spectrum[best] + 1e-30),
               c = std::log(spectrum[best + 1] + 1e-30);
  // The vertex of a parabola through the three log powers. With a = -2, b = 0, c = -1 the offset
  // is 0.5 * -1 / -3 = 0.17 bin, towards the stronger neighbour. Unless the curve bends downwards
  // there is no vertex to find and the bin's centre stands.
  const double offset = a - 2.0 * b + c < 0.0 ? 0.5 * (a - c) / (a - 2.0 * b + c) : 0.0;
  return (static_cast<double>(best) + offset) * binHz;
}

// The resonance of several frames' spectra summed: steadier than one frame's, which the ticks comb.
double SummedResonanceHz(const std::vector<std::vector<double>>& frames) {
  // At least one frame is needed, and all must have the same number of bins. Powers are added as
  // they are, so louder frames weigh more.
  std::vector<double> sum(frames.front().size(), 0.0);
  for (const std::vector<double>& frame : frames)
    for (size_t k = 0; k < sum.size(); ++k) sum[k] += frame[k];
  return ResonanceHz(sum);
}

// The nearest equal-tempered note, whether it belongs to A minor, and the cents from it.
std::string Tuning(double hz) {
  const double midi = MidiFromHz(hz);
  const int note = static_cast<int>(std::lround(midi));
  // Indexed from C, as MIDI notes are modulo 12. The remainder must not be negative, so the pitch
  // has to lie at or above MIDI note 0, about 8.2 Hz.
  static constexpr bool kInAMinor[12] = {true, false, true, false, true, true, false, true, false, true, false, true};
  // A pitch of MIDI 57.3 rounds to 57, an A, and reads +30 c. The plus is added by hand.
  return NoteName(note) + (kInAMinor[note % 12] ? "" : "(outside A minor)") + " " + (midi >= note ? "+" : "") +
         Fixed(100.0 * (midi - note), 0) + " c";
}

// Takes a copy, so sorting leaves the caller's list in time order. The index is rounded down: of
// 10 values, 0.9 picks index 8. The list must not be empty, since size() - 1 would wrap around.
double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// A push's colour where it sounds: its power in sixth-octave bands from 150 Hz to 1.5 kHz, where
// the hinge rings. Two pushes that ring in the same place are alike, whatever their level.
std::vector<double> Colour(const std::vector<float>& creak, size_t from, size_t to) {
  const std::vector<float> part(creak.begin() + static_cast<long>(from), creak.begin() + static_cast<long>(to));
  const std::vector<double> spectrum = PowerSpectrum(part, 512);
  std::vector<double> bands;
  // Twenty bands come out, the last from about 1347 to 1512 Hz. They hold plain power, not
  // decibels, so the strongest bands decide how alike two pushes are.
  for (double low = 150.0; low < 1500.0; low *= std::exp2(1.0 / 6.0))
    bands.push_back(BandPower(spectrum, kRate, low, low * std::exp2(1.0 / 6.0)));
  return bands;
}

// Scaling either vector changes nothing, which is what makes the comparison blind to level. Band
// powers are not negative, so the result lies between 0 and 1; both vectors need the same length
// and some power.
double Cosine(const std::vector<double>& a, const std::vector<double>& b) {
  double ab = 0.0, aa = 0.0, bb = 0.0;
  for (size_t i = 0; i < a.size(); ++i) {
    ab += a[i] * b[i];
    aa += a[i] * a[i];
    bb += b[i] * b[i];
  }
  return ab / std::sqrt(aa * bb);
}

void PrintPushes(const std::vector<float>& creak) {
  // The hop is 25 ms and the frame 64 ms. Integer division leaves up to four samples at the very
  // end outside the fifths.
  const size_t fifth = creak.size() / 5, hop = 200, frame = 512;
  // The ticks: each slip is a click, sharp above the hinge's ring; the envelope of the band over
  // 1.2 kHz, followed within half a millisecond, pulses once per slip.
  const std::vector<float> clicks = HighPassed(creak, kRate, 1200.0);
  std::vector<double> envelope(creak.size());
  double level = 0.0;
  // Half a millisecond is 4 samples, so each step closes 1 - exp(-1/4) = 22 % of the gap to the
  // new value.
  const double follow = 1.0 - std::exp(-1.0 / (0.0005 * kRate));
  for (size_t i = 0; i < creak.size(); ++i) envelope[i] = level += follow * (std::fabs(clicks[i]) - level);
  // The size must agree with the 4096 in ResonanceHz, which turns bin numbers into Hz.
  FrameSpectrum spectra(4096);
  std::printf(
      "\npushes (one per fifth) where they sound (25 ms steps within 20 dB of the push's loudest): level, where it "
      "peaks;\n  ticks per second (the period of the clicks' envelope above 1.2 kHz over 200 ms, 15-400 Hz, 10th-90th "
      "percentile); the resonance "
      "heard (strongest peak 150 Hz-1.5 kHz in 64 ms):\n  first and last note (the first and last seventh's 128 ms "
      "spectra "
      "summed), drift (10th to 90th percentile), largest step between neighbouring steps; the periodicity pitch (60 "
      "Hz-1.6 kHz) and its wobble\n");
  std::vector<std::vector<double>> colours;
  for (size_t push = 0; push < 5; ++push) {
    std::vector<double> rms;
    // Frames stay wholly inside their fifth. Each fifth must hold at least one, which takes 2560
    // samples in all, because the loudest one is read below without a test for an empty list.
    for (size_t at = push * fifth; at + frame <= (push + 1) * fifth; at += hop)
      rms.push_back(Rms(creak, at, at + frame));
    const double loudest = *std::max_element(rms.begin(), rms.end());
    const size_t top = static_cast<size_t>(std::max_element(rms.begin(), rms.end()) - rms.begin());
    std::vector<double> ticks, resonance, periodicity;
    std::vector<std::vector<double>> voiced;
    size_t first = 0, last = 0;
    for (size_t index = 0; index < rms.size(); ++index) {
      const size_t at = push * fifth + index * hop;
      // A tenth of the loudest amplitude is 20 dB down; quieter steps add nothing to the lists.
      if (rms[index] < 0.1 * loudest) continue;
      if (first == 0) first = at;
      last = at;
      // Lags 20 to 533 over a 1600-sample window need 2134 samples from here on. Steps too close
      // to the recording's end get 0, which is why the report tells in how many steps ticks were
      // found.
      const double rate =
          PeriodicityHz(envelope, at, 1600, static_cast<int>(kRate / 400), static_cast<int>(kRate / 15));
      if (rate > 0.0) ticks.push_back(rate);
      resonance.push_back(ResonanceHz(FrameAt(creak, at, spectra, 512)));
      voiced.push_back(FrameAt(creak, at, spectra, 1024));
      const double pitch =
          PeriodicityHz(creak, at, frame, static_cast<int>(kRate / 1600), static_cast<int>(kRate / 60));
      if (pitch > 0.0) periodicity.push_back(pitch);
    }
    // The largest step of the track with each step the median of it and its neighbours, so that a
    // single frame read an octave off does not count as a jump.
    double largestStep = 0.0;
    // Starts at 2 because the median at k - 1 reads k - 2. A track of 200, 205, 410, 210 Hz gives
    // medians 205 and 210, a step of 0.4 semitones instead of an octave.
    for (size_t k = 2; k + 1 < resonance.size(); ++k) {
      const auto median = [&](size_t at) {
        std::array<double, 3> three{resonance[at - 1], resonance[at], resonance[at + 1]};
        std::sort(three.begin(), three.end());
        return three[1];
      };
      largestStep = std::max(largestStep, std::fabs(12.0 * std::log2(median(k) / median(k - 1))));
    }
    colours.push_back(Colour(creak, first, last + frame));
    std::printf("  %zu: RMS %s dBFS, loudest at %.0f %% of the fifth; ", push,
                Fixed(20.0 * std::log10(Rms(creak, push * fifth, (push + 1) * fifth))).c_str(),
                100.0 * static_cast<double>(top * hop) / static_cast<double>(fifth));
    if (ticks.empty()) {
      std::printf("no ticks;");
    } else {
      std::printf("ticks %s-%s/s (median %s, in %zu of %zu steps);", Fixed(Percentile(ticks, 0.1), 0).c_str(),
                  Fixed(Percentile(ticks, 0.9), 0).c_str(), Fixed(Percentile(ticks, 0.5), 0).c_str(), ticks.size(),
                  resonance.size());
    }
    // A seventh of the steps, but no fewer than two: 35 steps give 5 at each end. The push must
    // have two steps to give, and with fewer than four both ends share frames.
    const long ends = static_cast<long>(std::max<size_t>(2, voiced.size() / 7));
    std::printf("\n     resonance %s to %s, drift %s semitones, largest step %s;",
                Tuning(SummedResonanceHz({voiced.begin(), voiced.begin() + ends})).c_str(),
                Tuning(SummedResonanceHz({voiced.end() - ends, voiced.end()})).c_str(),
                Fixed(12.0 * std::log2(Percentile(resonance, 0.9) / Percentile(resonance, 0.1))).c_str(),
                Fixed(largestStep).c_str());
    if (periodicity.empty()) {
      std::printf(" no periodicity pitch\n");
    } else {
      std::printf(" periodicity %s Hz (%s), wobble %s semitones\n", Fixed(Percentile(periodicity, 0.5), 0).c_str(),
                  Tuning(Percentile(periodicity, 0.5)).c_str(),
                  Fixed(12.0 * std::log2(Percentile(periodicity, 0.9) / Percentile(periodicity, 0.1))).c_str());
    }
  }
  // Starts below any cosine, so the first pair replaces it; on a tie the earlier pair stays.
  double alike = -1.0;
  size_t a = 0, b = 0;
  for (size_t i = 0; i < colours.size(); ++i) {
    for (size_t j = i + 1; j < colours.size(); ++j) {
      if (Cosine(colours[i], colours[j]) > alike) {
        alike = Cosine(colours[i], colours[j]);
        a = i;
        b = j;
      }
    }
  }
  std::printf(
      "  the most alike pushes: %zu and %zu, spectra %.2f alike (cosine of their power in sixth octaves, 150 Hz-1.5 "
      "kHz)\n",
      a, b, alike);
}

void PrintQuietest(const std::vector<float>& creak) {
  size_t silent = 0, run = 0, longest = 0;
  for (float value : creak) {
    // The samples are whole multiples of 1/32768, so anything smaller is an exact zero.
    const bool zero = std::fabs(value) < 1.0f / 32768.0f;
    silent += zero;
    run = zero ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  double quietest = 1.0;
  // Windows of 50 ms overlap by three quarters. The start value of 1 is full scale, so a recording
  // shorter than one window reports 0 dBFS.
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
    // A thousand output samples are dropped at each end to keep the filter's start and stop out of
    // the level, so the output must be longer than 2000. Dividing by 0.5, the power of a
    // full-scale sine, makes an unchanged tone 0 dB.
    for (size_t i = 1000; i + 1000 < output.size(); ++i) sum += output[i] * output[i];
    return 10.0 * std::log10(sum / static_cast<double>(output.size() - 2000) / 0.5 + 1e-30);
  };
  double worst = -300.0, worstHz = 0.0;
  // Tones between 4 and 4.4 kHz are not judged. Each step filters a whole new tone, 92 in all.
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
  // An empty result counts as a failed read, and from here on the divisions by the sample count
  // hold.
  if (wave.samples.empty()) throw std::runtime_error("cannot read " + wavPath);
  std::vector<float> creak;
  // Samples are taken in file order as one channel, and scaled to run from -1 to just under 1.
  for (int16_t sample : wave.samples) creak.push_back(sample / 32768.0f);
  std::printf("=== creak: %s\n", wavPath.c_str());
  std::printf("format %u, %u channel(s), %u Hz, %u bits; %zu samples (%.3f s)\n", wave.format, wave.channels, wave.rate,
              wave.bits, creak.size(), static_cast<double>(creak.size()) / wave.rate);
  float peak = 0.0f;
  for (float value : creak) peak = std::max(peak, std::fabs(value));
  const std::vector<double> spectrum = PowerSpectrum(creak, 1024);
  // Half the sampling rate is the top of the spectrum, so this is the whole that the three shares
  // below are measured against.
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
