/*
 * Measures how the parts of the rendered music sit together and prints the results as text.
 * PrintMix runs three reports in turn: the lead against the sum of the other stems, the kick and
 * bass against the chord roots, and the tilt, loudness and width of the master. The score says
 * when and at which pitch to look, and the stems and the master supply the sound. They are all
 * indexed on one beat grid, so each signal must start at beat 0.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <vector>

#include "tools/music/analysis/main_music_report_internal.h"
#include "tools/music/analysis/measures.h"
#include "tools/music/analysis/pitch.h"
#include "tools/music/synth/dsp.h"
#include "tools/music/synth/harmony.h"

namespace {

// At 44.1 kHz a frame lasts about 93 ms and its bins are 10.8 Hz wide. Frames start about 23 ms
// apart, so neighbours share three quarters of their samples.
constexpr size_t kHookFrame = 4096, kHookHop = 1024;
constexpr double kHookLowHz = 500.0, kHookHighHz = 8000.0;

// Holds sums of power, not decibels. Frames and harmonics are added first and become a level only
// in Db, so loud frames weigh more than quiet ones.
struct Tally {
  double lead = 0.0, rest = 0.0;
  double Db() const { return ToDb(lead) - ToDb(rest); }
};

// The lead's harmonics against the rest: in every frame that lies within a lead note, the power
// of each stem within a quarter tone (at least a bin and a half) of each harmonic from 0.5 to 8
// kHz; and the whole band for comparison.
void PrintHook(const Stems& stems, const Score& score) {
  const std::vector<float> lead = stems.leads.Mid(), rest = stems.AllBut(stems.leads).Mid();
  FrameSpectrum leadSpectrum(kHookFrame), restSpectrum(kHookFrame);
  const double binHz = 44100.0 / kHookFrame;
  std::map<int, Tally> harmonicsBySpan, bandBySpan;  // by two bars
  for (const LeadPart& part : score.leads) {
    for (const NoteEvent& note : part.notes) {
      // 882 frames are 20 ms at 44.1 kHz, which keeps the note's first attack out of the
      // measurement.
      const size_t begin = static_cast<size_t>(note.beat * kBeatFrames) + 882;
      const size_t end = static_cast<size_t>((note.beat + note.length) * kBeatFrames);
      // The first frame is taken unconditionally, so a note shorter than a frame still counts
      // once, with a frame that runs past its end. Later frames must fit inside the note.
      for (size_t start = begin; start == begin || start + kHookFrame <= end; start += kHookHop) {
        const std::vector<double>& l = leadSpectrum.At(lead, start);
        const std::vector<double>& r = restSpectrum.At(rest, start);
        // A note counts wholly towards the span it starts in: beat 42.5 gives span 5, beats 40 to
        // 47, even if the note is held beyond 48.
        Tally& harmonics = harmonicsBySpan[static_cast<int>(note.beat / 8.0)];
        Tally& band = bandBySpan[static_cast<int>(note.beat / 8.0)];
        const double f0 = HzFromMidi(note.pitch);
        for (double hz = f0; hz < kHookHighHz; hz += f0) {
          if (hz < kHookLowHz) continue;
          // A quarter tone is about 3 % of the frequency, here expressed in bins. Below about 538
          // Hz that is less than 1.5 bins, so the minimum takes over.
          const double reach = std::max(1.5, 0.03 * hz / binHz);
          // Rounding inwards keeps only bins whose centre lies within reach: 1000 Hz is at bin
          // 92.9 with a reach of 2.8, which gives bins 91 to 95.
          const size_t low = static_cast<size_t>(std::ceil(hz / binHz - reach)),
                       high = static_cast<size_t>(std::floor(hz / binHz + reach));
          for (size_t k = low; k <= high && k < l.size(); ++k) {
            harmonics.lead += l[k];
            harmonics.rest += r[k];
          }
        }
        for (size_t k = static_cast<size_t>(kHookLowHz / binHz); k < static_cast<size_t>(kHookHighHz / binHz); ++k) {
          band.lead += l[k];
          band.rest += r[k];
        }
      }
    }
  }
  std::printf(
      "\nthe hook: lead's harmonics (and the whole 0.5-8 kHz band) against everything else, dB, where it plays:\n");
  for (const Section& section : kSections) {
    Tally harmonics, band;
    // Starts above any expected level, so the first span of the section replaces it.
    double worst = 1000.0;
    int worstBeat = 0;
    for (const auto& [span, tally] : harmonicsBySpan) {
      // A span belongs to the section that holds its first beat. Beats 24-31 would thus go wholly
      // to a section ending at 28, not to the one starting there.
      if (span * 8 < section.from || span * 8 >= section.to) continue;
      harmonics.lead += tally.lead;
      harmonics.rest += tally.rest;
      // Both maps are filled with the same keys in the loop above, so this lookup finds an
      // existing entry and inserts nothing.
      band.lead += bandBySpan[span].lead;
      band.rest += bandBySpan[span].rest;
      if (tally.Db() < worst) {
        worst = tally.Db();
        worstBeat = span * 8;
      }
    }
    // Without any lead power there is no ratio to print, and worst still has its starting value.
    if (harmonics.lead == 0.0) continue;
    std::printf("  %-8s harmonics %s (band %s); worst two bars %s at beats %d-%d\n", section.name,
                Fixed(harmonics.Db()).c_str(), Fixed(band.Db()).c_str(), Fixed(worst).c_str(), worstBeat,
                worstBeat + 8);
  }
}

// The strongest spectral peak between `lowHz` and `highHz` of a long spectrum, refined between bins.
double PeakHz(const std::vector<double>& spectrum, double rate, double lowHz, double highHz) {
  // A spectrum of n/2 + 1 bins comes from a transform of n samples: 32769 bins mean 65536 samples,
  // or 0.67 Hz per bin at 44.1 kHz.
  const double binHz = rate / (2.0 * static_cast<double>(spectrum.size() - 1));
  size_t best = static_cast<size_t>(lowHz / binHz);
  for (size_t k = best; k < static_cast<size_t>(highHz / binHz); ++k)
    if (spectrum[k] > spectrum[best]) best = k;
  // The peak needs a neighbour on both sides, so the range must stay clear of the first and last
  // bins. The tiny addend keeps the logarithm finite for an empty bin.
  const double a = std::log(spectrum[best - 1] + 1e-30), b = std::log(spectrum[best] + 1e-30),
               c = std::log(spectrum[best + 1] + 1e-30);
  // The top of the parabola through the three log powers. With 1, 3, 2 the offset is 0.5 * (1 - 2)
  // / -3 = 0.17 bins, towards the stronger neighbour. If the three points do not curve downwards
  // there is no top, and the bin's centre is kept.
  const double offset = a - 2.0 * b + c < 0.0 ? 0.5 * (a - c) / (a - 2.0 * b + c) : 0.0;
  return (static_cast<double>(best) + offset) * binHz;
}

// Counts by start beat in a half-open bar, so a note exactly on the next bar line belongs to the
// next bar.
int Count(const std::vector<NoteEvent>& notes, int bar) {
  return static_cast<int>(std::count_if(notes.begin(), notes.end(), [bar](const NoteEvent& note) {
    return note.beat >= bar * 4.0 && note.beat < bar * 4.0 + 4.0;
  }));
}

void PrintLowEnd(const StereoSignal& music, const Stems& stems, const Score& score) {
  std::printf(
      "\nlow end: the strongest semitone from E1 to C3 in each groove bar (kick on every beat and a bass line), "
      "against the chord's root:\n ");
  int groove = 0, onRoot = 0;
  for (int bar = 0; bar < 54; ++bar) {
    if (Count(score.kicks, bar) < 4 || Count(score.bass, bar) < 4) continue;
    const std::vector<double> spectrum = PowerSpectrum(Beats(music, bar * 4, bar * 4 + 4).Mid(), 65536);
    // The bounds are MIDI notes, E1 = 28 to C3 = 48, which is why 28 is added back to the index of
    // the maximum below.
    const std::vector<double> semitones = SemitonePowers(spectrum, music.rate, 28, 48);
    const int strongest =
        28 + static_cast<int>(std::max_element(semitones.begin(), semitones.end()) - semitones.begin());
    // Only pitch classes are compared, so the octave does not matter: a strongest note of 33 and a
    // root of 45 both give 9 and match.
    const int root = ChordOfBar(bar).bassRoot % 12;
    ++groove;
    onRoot += strongest % 12 == root;
    std::printf(" %d:%s%s", bar, NoteName(strongest).c_str(), strongest % 12 == root ? "" : "(x)");
  }
  std::printf("\n  on the root in %d of %d groove bars (%.0f %%)\n", onRoot, groove,
              groove ? 100.0 * onRoot / groove : 0.0);

  // The kick's body: its low band's level after each groove beat, averaged, and how soon it falls 20 dB.
  const std::vector<float> kickLow = LowPassed(stems.kick.Mid(), music.rate, 150.0);
  constexpr size_t kStep = 220;  // 5 ms
  std::vector<double> envelope(90, 0.0);
  // The groove's first and last four beats are left out, so the average covers its inside only.
  for (int beat = kGroove.from + 4; beat < kGroove.to - 4; ++beat) {
    for (size_t step = 0; step < envelope.size(); ++step) {
      const size_t from = static_cast<size_t>(beat) * kBeatFrames + step * kStep;
      // Summed energy is enough here, since the peak and the fall are found from ratios within the
      // envelope.
      for (size_t i = from; i < from + kStep; ++i) envelope[step] += static_cast<double>(kickLow[i]) * kickLow[i];
    }
  }
  const size_t top = static_cast<size_t>(std::max_element(envelope.begin(), envelope.end()) - envelope.begin());
  // A hundredth of the power is 20 dB down. If the level never gets there the search stops at the
  // last of the 90 steps, so the printed time is then only a lower limit.
  size_t fall = top;
  while (fall + 1 < envelope.size() && envelope[fall] > 0.01 * envelope[top]) ++fall;
  const auto band = [&](const StereoSignal& stem, double low, double high) {
    return ToDb(BandPower(PowerSpectrum(Beats(stem, kGroove.from, kGroove.to).Mid()), music.rate, low, high));
  };
  std::printf(
      "  kick body below 150 Hz falls 20 dB in %.0f ms; in the groove, 60-250 Hz: bass %s dB against the kick\n",
      static_cast<double>((fall - top) * kStep) / music.rate * 1000.0,
      Fixed(band(stems.bass, 60, 250) - band(stems.kick, 60, 250)).c_str());

  // Each pulse on its own: a bar's four restart in phase, which would comb the bar's spectrum.
  std::printf(
      "  soft pulse body by bar (strongest peak 30-75 Hz of each pulse's 20-400 ms, summed over the bar; against the "
      "chord's root):");
  const std::vector<float> kickMid = stems.kick.Mid();
  FrameSpectrum pulseSpectrum(65536);
  for (int bar = 0; bar < 54; ++bar) {
    // The pulses are measured in the kick stem, so a bar with even one note in score.kicks is
    // skipped to keep that sound out of the result.
    if (Count(score.softPulses, bar) < 4 || Count(score.kicks, bar) > 0) continue;
    std::vector<double> sum(65536 / 2 + 1, 0.0);
    for (int beat = bar * 4; beat < bar * 4 + 4; ++beat) {
      // The tail, tapered, in the middle of the frame, where the frame's own window is nearly flat.
      std::vector<float> frame(65536, 0.0f);
      const size_t length = static_cast<size_t>(0.38 * music.rate), offset = (frame.size() - length) / 2;
      const size_t from = static_cast<size_t>(beat) * kBeatFrames + static_cast<size_t>(0.02 * music.rate);
      for (size_t i = 0; i < length; ++i) {
        const double taper = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / length);
        frame[offset + i] = static_cast<float>(kickMid[from + i] * taper);
      }
      const std::vector<double>& spectrum = pulseSpectrum.At(frame, 0);
      // Powers are added, not samples, so the phase of one pulse cannot cancel that of another.
      for (size_t k = 0; k < sum.size(); ++k) sum[k] += spectrum[k];
    }
    const double hz = PeakHz(sum, music.rate, 30, 75);
    const double midi = MidiFromHz(hz);
    const int root = ChordOfBar(bar).bassRoot % 12;
    // Folds the distance to the nearest root in any octave, and the 600 keeps the remainder
    // positive. MIDI 32.8 against root 9 gives 623.8, then 11.8, then -0.2, printed as -20 cents.
    double fromRoot = std::fmod(midi - root + 600.0, 12.0);
    if (fromRoot > 6.0) fromRoot -= 12.0;
    std::printf(" %d:%.1f Hz %+.0f c", bar, hz, 100.0 * fromRoot);
  }
  std::printf("\n");
}

void PrintMasterShape(const StereoSignal& music) {
  const StereoSignal show = Beats(music, 0, kShowEndBeat);
  std::vector<double> spectrum = PowerSpectrum(show.left);
  const std::vector<double> right = PowerSpectrum(show.right);
  // Adding the power of left and right keeps the side content, which a mono mix would partly
  // cancel.
  for (size_t k = 0; k < spectrum.size(); ++k) spectrum[k] += right[k];
  const double total = BandPower(spectrum, music.rate, 20, 20000);
  const auto share = [&](double low, double high) { return ToDb(BandPower(spectrum, music.rate, low, high) / total); };
  std::printf(
      "\nmaster tilt, beats 0-216: %s dB/octave from 125 Hz to 1 kHz, %s dB/octave from 1 to 4 kHz; presence (2-6 kHz) "
      "%s dB, air (8-20 kHz) %s dB of the whole; 2-6 kHz %s dB against 200 Hz-2 kHz\n",
      Fixed(OctaveSlopeDb(spectrum, music.rate, 125, 1000)).c_str(),
      Fixed(OctaveSlopeDb(spectrum, music.rate, 1000, 4000)).c_str(), Fixed(share(2000, 6000)).c_str(),
      Fixed(share(8000, 20000)).c_str(), Fixed(share(2000, 6000) - share(200, 2000)).c_str());
  const Loudness whole = MeasureLoudness(music), part = MeasureLoudness(show);
  std::printf("  loudness: beats 0-216 %s LUFS, range %s LU; the whole file %s LUFS, range %s LU, true peak %s dBTP\n",
              Fixed(part.integratedLufs).c_str(), Fixed(part.loudnessRange).c_str(),
              Fixed(whole.integratedLufs).c_str(), Fixed(whole.loudnessRange).c_str(),
              Fixed(whole.truePeakDb, 2).c_str());
  // Both channels pass through the same filter, so the ratio of side to mid describes only what
  // lies above 2 kHz.
  const auto highSide = [&](int from, int to) {
    const StereoSignal part = Beats(music, from, to);
    return SideToMidDb({music.rate, HighPassed(part.left, music.rate, 2000), HighPassed(part.right, music.rate, 2000)});
  };
  const StereoSignal lows{music.rate, LowPassed(show.left, music.rate, 120), LowPassed(show.right, music.rate, 120)};
  std::printf(
      "  width: side/mid above 2 kHz %s dB in the pole scene (40-128), %s dB at 160-184; under 120 Hz %s dB (beats "
      "0-216)\n",
      Fixed(highSide(40, 128)).c_str(), Fixed(highSide(160, 184)).c_str(), Fixed(SideToMidDb(lows)).c_str());
}

}  // namespace

// The stem to leave out is recognised by its address, so it must be one of this object's own
// members; an equal copy would be summed like the others. Every stem must be at least as long as
// the kick, whose length sets the loop.
StereoSignal Stems::AllBut(const StereoSignal& leftOut) const {
  StereoSignal sum{kick.rate, std::vector<float>(kick.Frames(), 0.0f), std::vector<float>(kick.Frames(), 0.0f)};
  // The drums stem is missing on purpose: it is already the sum of kick and percussion, and would
  // count them twice.
  for (const StereoSignal* stem : {&kick, &percussion, &bass, &pads, &plucks, &leads, &effects}) {
    if (stem == &leftOut) continue;
    for (size_t i = 0; i < sum.Frames(); ++i) {
      sum.left[i] += stem->left[i];
      sum.right[i] += stem->right[i];
    }
  }
  return sum;
}

void PrintMix(const StereoSignal& music, const Stems& stems, const Score& score) {
  PrintHook(stems, score);
  PrintLowEnd(music, stems, score);
  PrintMasterShape(music);
}
