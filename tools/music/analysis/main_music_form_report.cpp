/*
 * Prints how the main music is built over time: its ending, the dynamics of its bars, where the
 * timbre changes, and the level that drives the pole scene. PrintForm runs the four parts on the
 * same decoded signal, and none leaves anything behind for the next. Most of the work is cutting
 * the signal by beats or bars, measuring each piece, and comparing it with a median or a
 * neighbour. Bars and beats count from 0, and the end of a range is not part of it.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tools/music/analysis/main_music_report_internal.h"
#include "tools/music/analysis/measures.h"
#include "tools/music/analysis/novelty.h"
#include "tools/music/analysis/pitch.h"

namespace {

constexpr int kBarBeats = 4;
// Bar 10 begins at beat 10 * 4 = 40, and bar 32 is the first one after the scene, which leaves 22
// bars.
constexpr int kPoleFirstBar = 10, kPoleEndBar = 32;  // the pole scene: beats 40-128
constexpr int kFormEndBar = 46;                      // the greetings end at beat 184

double BarLufs(const StereoSignal& music, int bar) {
  return IntegratedLufs(Beats(music, bar * kBarBeats, (bar + 1) * kBarBeats));
}

double SubPower(const StereoSignal& music, int bar) {
  const std::vector<double> spectrum = PowerSpectrum(Beats(music, bar * kBarBeats, (bar + 1) * kBarBeats).Mid());
  return BandPower(spectrum, music.rate, 20.0, 100.0);
}

void PrintEnding(const StereoSignal& music) {
  std::printf("\nending: momentary loudness (the 400 ms up to the beat), LUFS:\n ");
  for (int beat = 196; beat <= 224; beat += 2)
    std::printf(" %d:%s", beat, Fixed(MomentaryLufs(Beats(music, beat - 1, beat))).c_str());
  // The start values lie far below any real loudness, so the first measured moment replaces them.
  double loudest = -1000.0, loudestBeat = 0.0, after = -1000.0, afterBeat = 0.0, lastAbove = 0.0;
  // An eighth of a beat is exact in binary, so the steps add up without drift and beat 252 itself
  // is reached.
  for (double beat = 200.0; beat <= 252.0; beat += 0.125) {
    const double lufs = MomentaryLufs(Beats(music, beat - 1.0, beat));
    // One loop keeps two maxima: the reference picks the show's up to and including its last beat,
    // and the coda's after it. The beat stored below has to follow the same choice.
    double& top = beat <= kShowEndBeat ? loudest : after;
    if (lufs > top) {
      top = lufs;
      (beat <= kShowEndBeat ? loudestBeat : afterBeat) = beat;
    }
    if (lufs > -40.0 && beat <= kShowEndBeat + 8) lastAbove = beat;
  }
  std::printf(
      "\n  loudest moment in beats 200-216: %s LUFS at beat %.1f; last above -40 LUFS before beat 224: %.1f; the "
      "coda's "
      "loudest (after 216): %s LUFS at beat %.1f\n",
      Fixed(loudest).c_str(), loudestBeat, lastAbove, Fixed(after).c_str(), afterBeat);
  std::printf("  chord by two beats (closest triad of 82 Hz-2 kHz, its match):");
  for (int beat = 192; beat < 224; beat += 2) {
    const StereoSignal part = Beats(music, beat, beat + 2);
    // The lowest note, 40 or about 82 Hz, is given to both calls and has to be changed in both.
    const Triad triad = ClosestTriad(SemitonePowers(PowerSpectrum(part.Mid(), 16384), music.rate, 40, 83), 40);
    std::printf("%s %d:%s %.2f", beat % 16 == 0 ? "\n   " : "", beat, TriadName(triad).c_str(), triad.match);
  }
  std::printf("\n");
}

// Band levels in dB about their mean: the spectrum's shape, for how alike two bars sound.
std::vector<double> Shape(const StereoSignal& part) {
  const std::vector<double> spectrum = PowerSpectrum(part.Mid(), 4096);
  std::vector<double> bands;
  for (int band = 0; band < 24; ++band) {
    // The 24 bands split 40 Hz to 16 kHz into equal ratios of about 1.28, so the first runs from
    // 40 to 51 Hz.
    const double low = 40.0 * std::pow(400.0, band / 24.0), high = 40.0 * std::pow(400.0, (band + 1) / 24.0);
    bands.push_back(ToDb(BandPower(spectrum, part.rate, low, high) + 1e-12));
  }
  // A change of volume adds the same number of decibels to each band well above the small floor,
  // so taking the mean away leaves the balance between bands.
  double mean = 0.0;
  for (double value : bands) mean += value / static_cast<double>(bands.size());
  for (double& value : bands) value -= mean;
  return bands;
}

void PrintDynamics(const StereoSignal& music) {
  std::vector<double> poleLufs, poleSub;
  // The pole scene is measured in full first, because the printing loop needs both medians before
  // its first bar.
  for (int bar = kPoleFirstBar; bar < kPoleEndBar; ++bar) {
    poleLufs.push_back(BarLufs(music, bar));
    poleSub.push_back(SubPower(music, bar));
  }
  const double median = Median(poleLufs), medianSub = Median(poleSub);
  std::printf("\nbars 10-45 (beats 40-184): LUFS / energy under 100 Hz against the pole scene's median bar, dB:");
  std::vector<bool> bare;
  for (int bar = kPoleFirstBar; bar < kFormEndBar; ++bar) {
    const double sub = ToDb(SubPower(music, bar)) - ToDb(medianSub);
    // A bar counts as bare when its power under 100 Hz is about a thirtieth of the median bar's or
    // less.
    bare.push_back(sub <= -15.0);
    std::printf("%s %s/%s", (bar - kPoleFirstBar) % 8 == 0 ? "\n   " : "", Fixed(BarLufs(music, bar)).c_str(),
                Fixed(sub, 0).c_str());
  }
  int steady = 0;
  for (double lufs : poleLufs) steady += std::fabs(lufs - median) <= 0.3;
  double alike = 0.0;
  // Twenty-two bars make 21 neighbouring pairs, which is the divisor used for the mean.
  for (int bar = kPoleFirstBar; bar + 1 < kPoleEndBar; ++bar) {
    alike += Cosine(Shape(Beats(music, bar * kBarBeats, (bar + 1) * kBarBeats)),
                    Shape(Beats(music, (bar + 1) * kBarBeats, (bar + 2) * kBarBeats))) /
             (kPoleEndBar - kPoleFirstBar - 1);
  }
  std::printf(
      "\n  pole scene: median bar %s LUFS, %d of %d bars within 0.3 LU of it; neighbouring bars' spectra alike %.2f\n",
      Fixed(median).c_str(), steady, kPoleEndBar - kPoleFirstBar, alike);

  int longest = 0, longestFrom = 0;
  // Finds the longest unbroken run of bare bars; of equal runs the first stays. A run of 4 that
  // ends at index 20 starts at bar 10 + 20 - 4 + 1 = 27.
  for (int bar = 0, run = 0; bar < static_cast<int>(bare.size()); ++bar) {
    run = bare[static_cast<size_t>(bar)] ? run + 1 : 0;
    if (run > longest) {
      longest = run;
      longestFrom = kPoleFirstBar + bar - run + 1;
    }
  }
  const double groove = IntegratedLufs(Beats(music, kGroove.from, kGroove.to));
  const double firstDrop = IntegratedLufs(Beats(music, 40, 56));
  if (longest > 0) {
    const double breakdown = IntegratedLufs(Beats(music, longestFrom * kBarBeats, (longestFrom + longest) * kBarBeats));
    std::printf(
        "  breakdown (bars 15 dB or more under the median bar below 100 Hz): %d bars from beat %d, %s LUFS, %s LU "
        "under the groove (%s LUFS)\n",
        longest, longestFrom * kBarBeats, Fixed(breakdown).c_str(), Fixed(groove - breakdown).c_str(),
        Fixed(groove).c_str());
  } else {
    std::printf("  breakdown: no bar without kick and bass\n");
  }
  double peak = -1000.0;
  int peakFrom = 0;
  // Four-bar windows slide on by one bar, starting after the breakdown, or after the pole scene if
  // there was none. The last can start at bar 42; if the breakdown ends later than that, no window
  // fits and the peak keeps its start value.
  for (int bar = longest > 0 ? longestFrom + longest : kPoleEndBar; bar + 4 <= kFormEndBar; ++bar) {
    const double lufs = IntegratedLufs(Beats(music, bar * kBarBeats, (bar + 4) * kBarBeats));
    if (lufs > peak) {
      peak = lufs;
      peakFrom = bar * kBarBeats;
    }
  }
  std::printf(
      "  the first drop (beats 40-56) %s LUFS; the loudest 16 beats after the breakdown %s LUFS (beats %d-%d): %+.1f "
      "LU\n",
      Fixed(firstDrop).c_str(), Fixed(peak).c_str(), peakFrom, peakFrom + 16, peak - firstDrop);
}

// The sections as the bars' timbre changes (the beat-level novelty above smooths over short ones).
void PrintBarNovelty(const StereoSignal& music) {
  // One feature is taken for each bar, so an index into the result is a bar number.
  const std::vector<double> novelty = Novelty(SpanFeatures(music, kBarBeats * kBeatFrames), 2);
  std::printf("\nnovelty by bar (bar features, kernel of 2 bars each side), at each bar's first beat:");
  for (size_t bar = 0; bar < novelty.size(); ++bar) {
    if (bar % 16 == 0) std::printf("\n   %3zu:", bar * kBarBeats);
    std::printf(" %.2f", novelty[bar]);
  }
  std::printf("\n  at the changes:");
  // The beats are divided by 4 to find their bars. Beat 208 is bar 52, so the music must be long
  // enough to give at least 53 values.
  for (int beat : {16, 28, 40, 96, 128, 160, 184, 208})
    std::printf(" %d: %.2f;", beat, novelty[static_cast<size_t>(beat / kBarBeats)]);
  std::printf("\n");
}

// The level the pole scene reads: the louder sample of each channel over the last 20 ms, and the
// spin factor ((left + right) / full scale) squared. How far it jumps on each beat: its highest in
// the kick's first 60 ms against where it stood just before.
void PrintPoleLevel(const StereoSignal& music) {
  // At 44.1 kHz the window is 20 ms long and the step about 1.5 ms.
  constexpr size_t kWindow = 882, kStep = 64;
  // The window ends just before the given sample, which must lie at least 882 samples into the
  // music. Peaks of 0.5 and 0.7 give 1.2 squared, 1.44; with each side held to 1 the factor cannot
  // pass 4.
  const auto factor = [&](size_t end) {
    float left = 0.0f, right = 0.0f;
    for (size_t i = end - kWindow; i < end; ++i) {
      left = std::max(left, std::fabs(music.left[i]));
      right = std::max(right, std::fabs(music.right[i]));
    }
    const double sum = std::min(1.0f, left) + std::min(1.0f, right);
    return sum * sum;
  };
  std::vector<double> before, on, jumps;
  double mean = 0.0;
  for (int beat = kGroove.from; beat < kGroove.to; ++beat) {
    const size_t at = static_cast<size_t>(beat) * kBeatFrames;
    double high = 0.0;
    for (size_t end = at + kStep; end <= at + static_cast<size_t>(0.06 * music.rate); end += kStep)
      high = std::max(high, factor(end));
    // The 19 is the number of steps of 1024 samples that fit in one beat, which is so for beats of
    // 18496 to 19519 samples. A new stride or beat length needs a new divisor, or the mean is
    // scaled wrongly.
    for (size_t end = at + kStep; end <= at + kBeatFrames; end += 16 * kStep)
      mean += factor(end) / static_cast<double>((kGroove.to - kGroove.from) * 19);
    // This window stops at the beat itself, so nothing of the kick that starts there is in it.
    before.push_back(factor(at));
    on.push_back(high);
    jumps.push_back(high / before.back());
  }
  std::printf(
      "\npole scene's level (spin factor from the last 20 ms' peaks), beats 40-128: just before the beat median %.2f, "
      "in the kick's first 60 ms median %.2f; jump median x%.2f, smallest x%.2f; mean over the scene %.2f\n",
      Median(before), Median(on), Median(jumps), *std::min_element(jumps.begin(), jumps.end()), mean);
}

}  // namespace

void PrintForm(const StereoSignal& music) {
  PrintEnding(music);
  PrintDynamics(music);
  PrintBarNovelty(music);
  PrintPoleLevel(music);
}
