/*
 * Prints a full analysis of the main music from two sources that share one beat grid: the decoded
 * MP3 and the score it is checked against. ReportMainMusic first measures the MP3 alone, for
 * loudness, novelty, similarity of bars, spectrum and width. It then composes the score, looks for
 * its kicks in the MP3, compares its bar patterns and renders it into stems. The stems feed the
 * reports on balance, swing and kick pitch, and finally go with the MP3 and the score to PrintMix.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/music/analysis/decoded_mp3.h"
#include "tools/music/analysis/main_music_report_internal.h"
#include "tools/music/analysis/measures.h"
#include "tools/music/analysis/novelty.h"
#include "tools/music/analysis/pitch.h"
#include "tools/music/analysis/reports.h"
#include "tools/music/analysis/sound_match.h"
#include "tools/music/synth/drums.h"
#include "tools/music/synth/harmony.h"
#include "tools/music/synth/mixer.h"
#include "tools/music/synth/score.h"

namespace {

// Beats at which PrintNovelty expects a peak, because the scene changes there.
constexpr std::array<int, 6> kChanges{16, 28, 40, 128, 184, 216};

// The length and rate come from the first signal, so the second must have at least as many frames.
StereoSignal Sum(const StereoSignal& a, const StereoSignal& b) {
  StereoSignal sum = a;
  for (size_t i = 0; i < sum.Frames(); ++i) {
    sum.left[i] += b.left[i];
    sum.right[i] += b.right[i];
  }
  return sum;
}

// The buffer's samples are taken to be at 44.1 kHz; nothing is resampled here.
StereoSignal FromBuffer(const StereoBuffer& buffer) { return {44100.0, buffer.left, buffer.right}; }

void PrintMaster(const StereoSignal& music) {
  const Loudness loudness = MeasureLoudness(music);
  std::printf("master: %zu frames (%.3f s); integrated %s LUFS; true peak %s dBTP; sample peak %s dBFS\n",
              music.Frames(), static_cast<double>(music.Frames()) / music.rate, Fixed(loudness.integratedLufs).c_str(),
              Fixed(loudness.truePeakDb, 2).c_str(), Fixed(loudness.samplePeakDb, 2).c_str());
  std::printf("  the show's part (beats 0-216): %s LUFS\n", Fixed(IntegratedLufs(Beats(music, 0, 216))).c_str());
}

void PrintSections(const StereoSignal& music) {
  std::printf("\nsections       beats     LUFS  side/mid dB\n");
  for (const Section& section : kSections) {
    const StereoSignal part = Beats(music, section.from, section.to);
    std::printf("  %-10s %3d-%-3d %8s %8s\n", section.name, section.from, section.to,
                Fixed(IntegratedLufs(part)).c_str(), Fixed(SideToMidDb(part)).c_str());
  }
  std::printf("  every 8 beats from 0 (LUFS):");
  // Eight windows of 8 beats make a row, so each row starts at a multiple of 64. The last window
  // starts at beat 248.
  for (int beat = 0; beat < 252; beat += 8) {
    if (beat % 64 == 0) std::printf("\n   %3d:", beat);
    std::printf(" %6s", Fixed(IntegratedLufs(Beats(music, beat, beat + 8))).c_str());
  }
  std::printf("\n");
}

void PrintNovelty(const StereoSignal& music) {
  // One feature vector per beat, so an index into beats or novelty is also a beat number, which
  // the section means below rely on.
  const std::vector<Feature> beats = SpanFeatures(music, kBeatFrames);
  const std::vector<double> novelty = Novelty(beats, 16);
  std::printf("\nnovelty (beat self-similarity, 16-beat kernel), per beat:");
  for (size_t beat = 0; beat < novelty.size(); ++beat) {
    if (beat % 24 == 0) std::printf("\n   %3zu:", beat);
    std::printf(" %.2f", novelty[beat]);
  }
  const std::vector<Peak> peaks = Peaks(novelty, 4);
  std::printf("\n  peaks (beat height):");
  // Stopping at the first height under 0.1 relies on the peaks being sorted from highest to
  // lowest. The ranks below rely on the same order.
  for (size_t i = 0; i < peaks.size() && peaks[i].height >= 0.1; ++i)
    std::printf(" %zu:%.2f", peaks[i].at, peaks[i].height);
  std::printf("\n  at the scene changes: ");
  for (int change : kChanges) {
    size_t rank = 0;
    // Takes the highest peak within one beat of the change: for 40 that is a peak at 39, 40 or 41.
    // The rank counts from 1 among all peaks, including those too low for the list above. If none
    // is near, rank ends at the size of the list and the raw novelty at the change is printed
    // instead.
    for (; rank < peaks.size(); ++rank) {
      if (std::abs(static_cast<int>(peaks[rank].at) - change) <= 1) break;
    }
    if (rank < peaks.size()) {
      std::printf(" %d: peak at %zu, %.2f (rank %zu);", change, peaks[rank].at, peaks[rank].height, rank + 1);
    } else {
      std::printf(" %d: no peak within a beat (%.2f);", change, novelty[static_cast<size_t>(change)]);
    }
  }
  std::printf("\n  timbre similarity of section means:");
  // Compares each section with the one after it, so the loop stops one short of the end.
  for (size_t i = 0; i + 1 < kSections.size(); ++i) {
    const Feature a = Mean(beats, kSections[i].from, kSections[i].to);
    const Feature b = Mean(beats, kSections[i + 1].from, kSections[i + 1].to);
    std::printf(" %s~%s %.2f;", kSections[i].name, kSections[i + 1].name, Cosine(a, b));
  }
  std::printf(" door~groove %.2f\n", Cosine(Mean(beats, 16, 28), Mean(beats, 40, 128)));
}

// Bars as sixteen steps of band energies; how alike the groove's bars are.
void PrintBarSimilarity(const StereoSignal& music) {
  // A quarter of a beat per step makes 16 steps to a bar, so bar 10 starts at step 160.
  const std::vector<Feature> steps = SpanFeatures(music, kBeatFrames / 4);
  // Joins the steps in order instead of averaging them, so two bars are alike only if the same
  // bands sound at the same places in the bar.
  const auto bar = [&](int index) {
    Feature joined;
    for (int step = 0; step < 16; ++step) {
      const Feature& part = steps[static_cast<size_t>(index * 16 + step)];
      joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
  };
  int similar = 0, pairs = 0;
  for (int a = kGroove.from / 4; a < kGroove.to / 4; ++a) {
    // Each unordered pair is visited once, and pairs is counted in the loop header whether or not
    // the two are similar. Bars 10 to 31 are 22 bars, which makes 22 * 21 / 2 = 231 pairs.
    for (int b = a + 1; b < kGroove.to / 4; ++b, ++pairs) similar += Cosine(bar(a), bar(b)) > 0.95;
  }
  std::printf("\ngroove bars (10-31): %d of %d pairs over 0.95 similar (%.0f %%)\n", similar, pairs,
              100.0 * similar / pairs);
}

// The score's bar patterns: rhythm and contour, ignoring which chord they are on.
using Signature = std::vector<std::pair<int, int>>;

// Turns each bar into a sorted list of (part and step, pitch rank), so that two bars with the same
// pattern compare equal with a plain ==. A bar without notes gets no entry, and callers must look
// it up with find. With tonal false all ranks are 0 and only the rhythm counts.
std::map<int, Signature> BarSignatures(const std::vector<const std::vector<NoteEvent>*>& parts, bool tonal) {
  std::map<int, Signature> bars;
  for (size_t part = 0; part < parts.size(); ++part) {
    std::map<int, std::vector<std::pair<int, int>>> notesOfBar;
    for (const NoteEvent& note : *parts[part]) {
      // The small addend saves a note that rounding left just before the bar line: beat
      // 7.9999999999 lands in bar 2, where its step rounds to 0, and not at the end of bar 1.
      const int bar = static_cast<int>(std::floor(note.beat / 4.0 + 1e-9));
      const int step = static_cast<int>(std::lround((note.beat - bar * 4.0) * 48.0));  // 1/192 notes: swing shows
      notesOfBar[bar].push_back({step, static_cast<int>(std::lround(note.pitch))});
    }
    for (auto& [bar, notes] : notesOfBar) {
      std::vector<int> pitches;
      for (const auto& note : notes) pitches.push_back(note.second);
      std::sort(pitches.begin(), pitches.end());
      // With duplicates removed, a note's rank is the number of different lower pitches in its
      // bar. The notes 45, 52, 57, 52 become 0, 1, 2, 1, and so do 43, 50, 55, 50 on another
      // chord. The size of the intervals is not kept.
      pitches.erase(std::unique(pitches.begin(), pitches.end()), pitches.end());
      for (const auto& [step, pitch] : notes) {
        const int rank =
            tonal ? static_cast<int>(std::lower_bound(pitches.begin(), pitches.end(), pitch) - pitches.begin()) : 0;
        // Steps run up to about 192, so 1000 per part keeps the parts apart: step 96 of the third
        // part becomes 2096.
        bars[bar].push_back({static_cast<int>(part) * 1000 + step, rank});
      }
    }
  }
  // Notes were added part by part in score order; sorting makes the comparison independent of that
  // order.
  for (auto& [bar, signature] : bars) std::sort(signature.begin(), signature.end());
  return bars;
}

// Finds the longest stretch of consecutive bars with equal signatures and counts the different
// signatures.
void PrintPatternRuns(const char* name, const std::map<int, Signature>& bars) {
  int longest = 0, longestStart = 0, run = 0, distinct = 0;
  std::vector<Signature> seen;
  for (int bar = 4; bar < 54; ++bar) {
    const auto current = bars.find(bar), previous = bars.find(bar - 1);
    // Two empty bars in a row do not count as a repeat, because both bars must have an entry.
    const bool same = current != bars.end() && previous != bars.end() && current->second == previous->second;
    run = same ? run + 1 : 1;
    // Only a strictly longer run replaces the best one, so the earliest of equally long runs is
    // reported. If bar 15 is the fourth equal bar, the run started at 15 - 4 + 1 = 12.
    if (run > longest) {
      longest = run;
      longestStart = bar - run + 1;
    }
    if (current != bars.end() && std::find(seen.begin(), seen.end(), current->second) == seen.end()) {
      seen.push_back(current->second);
      ++distinct;
    }
  }
  std::printf("  %-8s longest run of one bar pattern: %2d bars (from bar %d); %d distinct bar patterns in bars 4-53\n",
              name, longest, longestStart, distinct);
}

void PrintScorePatterns(const Score& score) {
  std::printf("\nscore bar patterns (rhythm and contour, bars of 4 beats):\n");
  // Pitch is ignored for the drums. Each drum is a part of its own, so moving a hit from one drum
  // to another changes the pattern.
  PrintPatternRuns("drums", BarSignatures({&score.kicks, &score.claps, &score.snares, &score.rims, &score.closedHats,
                                           &score.openHats},
                                          false));
  PrintPatternRuns("bass", BarSignatures({&score.bass}, true));
  PrintPatternRuns("arpeggio", BarSignatures({&score.plucks}, true));
}

// The list of stems fixes what each index means, and the returned values must follow the order of
// the members of Stems. The drums, third in that order, are not rendered but summed from kick and
// percussion, so later members are one place further on than their index suggests.
Stems RenderStemsOfScore(const Score& score) {
  const std::vector<StereoBuffer> stems = RenderStems(
      score, {Stem::Kick, Stem::Percussion, Stem::Bass, Stem::Pads, Stem::Plucks, Stem::Leads, Stem::Effects});
  return {FromBuffer(stems[0]), FromBuffer(stems[1]), Sum(FromBuffer(stems[0]), FromBuffer(stems[1])),
          FromBuffer(stems[2]), FromBuffer(stems[3]), FromBuffer(stems[4]),
          FromBuffer(stems[5]), FromBuffer(stems[6])};
}

StereoSignal HighPassedStereo(const StereoSignal& signal, double hz) {
  return {signal.rate, HighPassed(signal.left, signal.rate, hz), HighPassed(signal.right, signal.rate, hz)};
}

void PrintStems(const Stems& stems) {
  const std::vector<std::pair<const char*, const StereoSignal*>> named{
      {"drums", &stems.drums},   {"bass", &stems.bass},  {"pads", &stems.pads},
      {"plucks", &stems.plucks}, {"lead", &stems.leads}, {"effects", &stems.effects}};
  std::printf("\nstems re-synthesised from the generator (no limiter), LUFS by section:\n  %-8s", "");
  for (const Section& section : kSections) std::printf(" %8s", section.name);
  std::printf("\n");
  for (const auto& [name, stem] : named) {
    std::printf("  %-8s", name);
    for (const Section& section : kSections)
      std::printf(" %8s", Fixed(IntegratedLufs(Beats(*stem, section.from, section.to))).c_str());
    std::printf("   side/mid %s dB in the groove\n",
                Fixed(SideToMidDb(Beats(*stem, kGroove.from, kGroove.to))).c_str());
  }
  // Both levels are measured over the same beats, so their difference is the balance between the
  // stems.
  const double drums = IntegratedLufs(Beats(stems.drums, kGroove.from, kGroove.to));
  const double lead = IntegratedLufs(Beats(stems.leads, kGroove.from, kGroove.to));
  const double bass = IntegratedLufs(Beats(stems.bass, kGroove.from, kGroove.to));
  // Without the range below 150 Hz the figure shows how loud the drums are apart from the low body
  // of the kick.
  const double highDrums = IntegratedLufs(HighPassedStereo(Beats(stems.drums, kGroove.from, kGroove.to), 150.0));
  std::printf("  groove: lead - drums %s dB, bass - drums %s dB; drums above 150 Hz %s LUFS\n",
              Fixed(lead - drums).c_str(), Fixed(bass - drums).c_str(), Fixed(highDrums).c_str());
  // The hook's own bars, where the lead plays.
  const double hookDrums = IntegratedLufs(Beats(stems.drums, 40, 72)),
               hookLead = IntegratedLufs(Beats(stems.leads, 40, 72));
  std::printf("  beats 40-72: lead - drums %s dB\n", Fixed(hookLead - hookDrums).c_str());

  // Despite its name, kickLow is the spectrum of the whole drums stem; the limit of 120 Hz is
  // applied only when the band power is taken.
  const std::vector<double> kickLow = PowerSpectrum(Beats(stems.drums, kGroove.from, kGroove.to).Mid());
  const std::vector<double> bassLow = PowerSpectrum(Beats(stems.bass, kGroove.from, kGroove.to).Mid());
  std::printf("  under 120 Hz in the groove: drums over bass %s dB\n",
              Fixed(ToDb(BandPower(kickLow, 44100.0, 20, 120)) - ToDb(BandPower(bassLow, 44100.0, 20, 120))).c_str());
}

void PrintSpectralBalance(const StereoSignal& music) {
  static constexpr std::array<std::array<double, 2>, 11> kBands{{{20, 60},
                                                                 {60, 120},
                                                                 {120, 250},
                                                                 {250, 500},
                                                                 {500, 1000},
                                                                 {1000, 2000},
                                                                 {2000, 3000},
                                                                 {3000, 6000},
                                                                 {6000, 8000},
                                                                 {8000, 16000},
                                                                 {16000, 20000}}};
  // The loop copies kGroove and the fifth section into a temporary list, which lives until the
  // loop ends.
  for (const Section& section : {kGroove, kSections[4]}) {
    const StereoSignal part = Beats(music, section.from, section.to);
    std::vector<double> spectrum = PowerSpectrum(part.left);
    const std::vector<double> right = PowerSpectrum(part.right);
    for (size_t k = 0; k < spectrum.size(); ++k) spectrum[k] += right[k];
    // The whole runs from 0 to 22050 Hz, wider than the bands together, so their percentages can
    // add up to a little less than 100.
    const double total = BandPower(spectrum, music.rate, 0, 22050);
    std::printf("\nspectral balance, %s (band: %% of energy / dB per octave against the whole):\n ", section.name);
    for (const auto& band : kBands) {
      const double power = BandPower(spectrum, music.rate, band[0], band[1]);
      // Dividing by the width in octaves makes narrow and wide bands comparable. The band
      // 2000-3000 spans 0.585 octaves, so 5.85 % of the energy there counts as 10 % per octave, or
      // -10 dB.
      std::printf(" %g-%g: %.1f%% / %s;", band[0], band[1], 100.0 * power / total,
                  Fixed(ToDb(power / total / std::log2(band[1] / band[0]))).c_str());
    }
    std::printf("\n  centroid %.0f Hz\n", Centroid(spectrum, music.rate));
  }
}

void PrintWidth(const StereoSignal& music) {
  const StereoSignal show = Beats(music, 0, 216), groove = Beats(music, kGroove.from, kGroove.to);
  // Both channels are filtered alike before the ratio is taken, so only the width of the low end
  // is left.
  const StereoSignal lows{music.rate, LowPassed(groove.left, music.rate, 150.0),
                          LowPassed(groove.right, music.rate, 150.0)};
  std::printf("\nwidth: side/mid %s dB (beats 0-216), %s dB (groove); under 150 Hz %s dB; L/R correlation %.2f\n",
              Fixed(SideToMidDb(show)).c_str(), Fixed(SideToMidDb(groove)).c_str(), Fixed(SideToMidDb(lows)).c_str(),
              LeftRightCorrelation(show));
}

// Each kick of the score found in the decoded file by its own sound, within 20 ms of where the
// show's clock puts it.
void PrintKickTiming(const StereoSignal& music, const Score& score) {
  // The first 30 ms of a kick rendered from a default note serve as the pattern to look for.
  StereoBuffer kick(static_cast<size_t>(0.03 * music.rate));
  RenderKick(NoteEvent{}, kick);
  const std::vector<float> mono = music.Mid();
  std::vector<double> offsets;
  double worst = 0.0, weakest = 1.0;
  for (const NoteEvent& hit : score.kicks) {
    // The search reaches 882 frames from the expected place, which is 20 ms at 44.1 kHz.
    const SoundMatch match = MatchSound(mono, kick.left, static_cast<size_t>(SampleAtBeat(hit.beat)), 882);
    const double ms = static_cast<double>(match.offset) / music.rate * 1000.0;
    offsets.push_back(ms);
    // The worst offset ignores the sign, while the list keeps it. A constant delay of the whole
    // file therefore shows in the median, and a single stray kick only in the worst.
    worst = std::max(worst, std::fabs(ms));
    // Every kick adds an offset, however poor its match, so the lowest correlation is what tells
    // whether the offsets mean anything.
    weakest = std::min(weakest, match.correlation);
  }
  std::printf(
      "\nkicks of the score found by their sound within 20 ms of the beat grid: %zu; offset median %.2f ms, worst %.2f "
      "ms; weakest match %.2f\n",
      offsets.size(), Median(offsets), worst, weakest);
}

// When the hats on the off-beats start, against the straight grid: the swing. An onset is the
// steepest rise of the hiss's envelope near the grid point.
void PrintSwing(const StereoSignal& percussion) {
  // The cut starts at beat 0, so a beat times kBeatFrames is a valid index into the envelope.
  // Filtering at 7 kHz leaves mainly the hiss of the hats.
  const std::vector<float> hiss = HighPassed(Beats(percussion, 0, 216).Mid(), percussion.rate, 7000.0);
  std::vector<double> envelope(hiss.size());
  // The coefficient of a one-pole follower with a time constant of 0.5 ms, about 0.044 at 44.1
  // kHz. That is fast enough to keep an onset sharp and slow enough to smooth single cycles.
  const double follow = 1.0 - std::exp(-1.0 / (0.0005 * percussion.rate));
  double level = 0.0;
  for (size_t i = 0; i < hiss.size(); ++i) envelope[i] = level += follow * (std::fabs(hiss[i]) - level);
  // The rise is measured over 2 ms, and the search covers 30 ms on either side of the grid point.
  // The groove must start late enough for centre - reach - rise not to drop below zero, since
  // these are unsigned.
  const size_t rise = static_cast<size_t>(0.002 * percussion.rate), reach = static_cast<size_t>(0.03 * percussion.rate);
  std::vector<double> offbeat, onbeat;
  for (int beat = kGroove.from; beat < kGroove.to; ++beat) {
    for (auto [at, list] : {std::pair{beat + 0.5, &offbeat}, std::pair{static_cast<double>(beat), &onbeat}}) {
      const size_t centre = static_cast<size_t>(at * kBeatFrames);
      size_t steepest = centre - reach;
      for (size_t i = centre - reach; i < centre + reach; ++i) {
        // The strict comparison keeps the earliest of equally steep places.
        if (envelope[i] - envelope[i - rise] > envelope[steepest] - envelope[steepest - rise]) steepest = i;
      }
      // The onset is put in the middle of the 2 ms rise, hence half of it is taken off. With 88
      // frames of rise, a steepest point 485 frames after the grid gives (485 - 44) / 44100 = 10
      // ms.
      list->push_back((static_cast<double>(steepest - rise / 2) - static_cast<double>(centre)) / percussion.rate *
                      1000.0);
    }
  }
  std::printf(
      "hats (percussion stem above 7 kHz), groove: off-beat onsets %.1f ms after the straight grid (median of %zu), "
      "on-beat %.1f ms (%zu)\n",
      Median(offbeat), offbeat.size(), Median(onbeat), onbeat.size());
}

// Averages the spectrum of many kick tails and takes the strongest bin from 30 to 120 Hz as the
// pitch of the body.
void PrintKickPitch(const StereoSignal& drums) {
  constexpr size_t kSize = 65536;
  std::vector<double> sum(kSize / 2 + 1, 0.0);
  for (int beat = 44; beat < 124; ++beat) {
    std::vector<float> tail(kSize, 0.0f);
    // Starting 60 ms after the beat leaves out the attack, where a drum's pitch is least settled.
    const size_t from = static_cast<size_t>(beat * kBeatFrames + 0.06 * drums.rate);
    const size_t length = static_cast<size_t>(0.3 * drums.rate);
    // The taper brings both ends of the 300 ms to zero, so the cut edges do not smear the
    // spectrum. The rest of the frame stays silent and only makes the bins finer, 0.67 Hz at 44.1
    // kHz.
    for (size_t i = 0; i < length; ++i) {
      tail[i] = static_cast<float>((drums.left[from + i] + drums.right[from + i]) *
                                   (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / length)));
    }
    const std::vector<double> spectrum = PowerSpectrum(tail, kSize);
    // Powers are added beat by beat, so the phases of the kicks play no part.
    for (size_t k = 0; k < sum.size(); ++k) sum[k] += spectrum[k];
  }
  size_t best = 0;
  for (size_t k = 1; k < sum.size(); ++k) {
    const double hz = static_cast<double>(k) * drums.rate / kSize;
    // Bin 0 is never a candidate, so best == 0 can mean that nothing has been chosen yet.
    if (hz >= 30.0 && hz <= 120.0 && (best == 0 || sum[k] > sum[best])) best = k;
  }
  const double hz = static_cast<double>(best) * drums.rate / kSize;
  // On the MIDI scale A4 = 69 is 440 Hz and an octave is 12, so 55 Hz gives 33. The peak is not
  // refined between bins, and near 55 Hz one bin is about 21 cents, which limits how finely the
  // cents can be read.
  const double midi = 69.0 + 12.0 * std::log2(hz / 440.0);
  const int nearest = static_cast<int>(std::lround(midi));
  std::printf("kick body (kick stem 60-360 ms after each groove beat): %.1f Hz = %s %+.0f cents\n", hz,
              NoteName(nearest).c_str(), 100.0 * (midi - nearest));
}

}  // namespace

// Throws before printing anything if the file cannot be decoded.
void ReportMainMusic(const std::string& mp3Path) {
  const DecodedMp3 decoded = DecodeMp3(mp3Path);
  if (!decoded.ok) throw std::runtime_error("cannot decode " + mp3Path);
  const StereoSignal music{static_cast<double>(decoded.rate), decoded.left, decoded.right};
  std::printf("=== main music: %s\n", mp3Path.c_str());
  PrintMaster(music);
  PrintSections(music);
  PrintNovelty(music);
  PrintBarSimilarity(music);
  PrintSpectralBalance(music);
  PrintWidth(music);
  PrintForm(music);

  // From here on the score is needed: it gives the times and pitches that the later reports look
  // up in the audio, and the stems are rendered from this same object so that they agree with it.
  const Score score = ComposeMainMusic();
  PrintKickTiming(music, score);
  PrintScorePatterns(score);
  const Stems stems = RenderStemsOfScore(score);
  PrintStems(stems);
  PrintSwing(stems.percussion);
  PrintKickPitch(stems.kick);
  PrintMix(music, stems, score);
  std::printf("\n");
}
