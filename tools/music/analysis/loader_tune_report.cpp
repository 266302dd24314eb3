/*
 * Renders one tracker tune with libxmp and libopenmpt and prints loudness, solo channels, fizz,
 * instruments and notes held across patterns. ReportLoaderTune reads the file once; both players
 * work from the same bytes. One libxmp context serves all the passes: PlayChannels starts the
 * player, sets every mute, collects the audio and ends the player, so the passes must follow one
 * another and cannot be nested. The full mix from the first pass is kept and used again as the
 * background for the fizz measurement.
 */
#include <xmp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <libopenmpt/libopenmpt.hpp>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/music/analysis/held_notes.h"
#include "tools/music/analysis/measures.h"
#include "tools/music/analysis/pitch.h"
#include "tools/music/analysis/reports.h"
#include "tools/music/analysis/wave_reader.h"

namespace {

constexpr int kRate = 44100;
// The index is the channel number. The loops below count to ten and PrintFizz picks out the drums
// by number, so the order here and those numbers must change together.
const std::array<const char*, 10> kChannelNames{"lead", "echo",  "bass", "chords", "counter",
                                                "kick", "snare", "hat",  "bell",   "sparkle"};

// Pattern events count from 1 an octave below XM's C-0: 61 is middle C. The players' channel
// state counts from 0: 60 is middle C, as in MIDI.
std::string EventNoteName(int note) { return NoteName(note - 1); }

// Owns the libxmp context with the module loaded in it, and releases both at the end of its scope.
struct Context {
  explicit Context(std::vector<char>& bytes) : handle(xmp_create_context()) {
    if (xmp_load_module_from_memory(handle, bytes.data(), static_cast<long>(bytes.size())) != 0) {
      // A constructor that throws gets no destructor call, so the handle has to be freed here.
      xmp_free_context(handle);
      throw std::runtime_error("libxmp cannot load the tune");
    }
  }
  ~Context() {
    xmp_release_module(handle);
    xmp_free_context(handle);
  }
  xmp_context handle;
};

// One pass through the tune with the channels `heard` lets through, calling `onFrame` with every
// frame's info after its audio is added.
template <typename Heard, typename OnFrame>
StereoSignal PlayChannels(xmp_context context, Heard heard, OnFrame onFrame) {
  xmp_start_player(context, kRate, 0);
  // Every channel is set, muted or open, so a solo from an earlier pass leaves no trace in this
  // one.
  for (int channel = 0; channel < 10; ++channel) xmp_channel_mute(context, channel, !heard(channel));
  StereoSignal signal;
  xmp_frame_info info;
  while (xmp_play_frame(context) == 0) {
    xmp_get_frame_info(context, &info);
    // The loop counter rises when the tune starts over. Leaving before the samples are copied
    // keeps the repeat out of the signal, and without this a looping tune would run on for ever.
    if (info.loop_count > 0) break;
    const int16_t* samples = static_cast<const int16_t*>(info.buffer);
    // The buffer's size is in bytes and its samples are 16-bit, left and right in turn: 3528 bytes
    // are 1764 samples, or 882 frames.
    for (int i = 0; i + 1 < info.buffer_size / 2; i += 2) {
      signal.left.push_back(samples[i] / 32768.0f);
      signal.right.push_back(samples[i + 1] / 32768.0f);
    }
    onFrame(info);
  }
  xmp_end_player(context);
  return signal;
}

// One pass with every channel, or with `soloChannel` alone.
template <typename OnFrame>
StereoSignal PlayWithLibxmp(xmp_context context, int soloChannel, OnFrame onFrame) {
  // A negative channel number lets all of them through.
  return PlayChannels(
      context, [soloChannel](int channel) { return soloChannel < 0 || channel == soloChannel; }, onFrame);
}

void PrintLoudness(const char* player, const StereoSignal& signal) {
  const Loudness loudness = MeasureLoudness(signal);
  std::printf(
      "%s: %.2f s; integrated %s LUFS; sample peak %s dBFS; true peak %s dBTP; side/mid %s dB; L/R correlation %.2f\n",
      player, static_cast<double>(signal.Frames()) / kRate, Fixed(loudness.integratedLufs).c_str(),
      Fixed(loudness.samplePeakDb, 2).c_str(), Fixed(loudness.truePeakDb, 2).c_str(),
      Fixed(SideToMidDb(signal)).c_str(), LeftRightCorrelation(signal));
}

// At the first frame of each order, the channels still sounding a note begun before it.
void PrintSoundingAtBoundaries(xmp_context context) {
  std::printf("\nsounding at each pattern boundary in libxmp (channel note volume; only notes begun before it):\n");
  int lastPosition = 0;
  PlayWithLibxmp(context, -1, [&](const xmp_frame_info& info) {
    // Starting from position 0 means the tune's opening is not taken for a boundary. Later orders
    // are looked at once, in their very first frame, before the new pattern has played on.
    if (info.pos == lastPosition || info.row != 0 || info.frame != 0) return;
    lastPosition = info.pos;
    std::printf("  order %d -> %d:", info.pos - 1, info.pos);
    int sounding = 0;
    for (int channel = 0; channel < 10; ++channel) {
      const xmp_channel_info& ci = info.channel_info[channel];
      // An event in this row means the channel is being given something new, so what sounds is no
      // longer just the old note.
      if (ci.volume == 0 || ci.event.note != 0) continue;
      std::printf(" %s %s %d;", kChannelNames[static_cast<size_t>(channel)], NoteName(ci.note).c_str(), ci.volume);
      ++sounding;
    }
    std::printf("%s\n", sounding ? "" : " none");
  });
}

void PrintHeldInPatternData(const xmp_module& module) {
  std::printf("keyed on at pattern ends in the pattern data (order: channel note, + if nothing new replaces it):\n ");
  const std::vector<HeldNote> held = NotesHeldAtPatternEnds(module);
  for (const HeldNote& note : held) {
    // These notes come from pattern events, so they go through EventNoteName; the player's channel
    // state above uses NoteName directly.
    std::printf(" %d: %s %s%s;", note.order, kChannelNames[static_cast<size_t>(note.channel)],
                EventNoteName(note.note).c_str(), note.continues ? "+" : "");
  }
  std::printf("%s\n", held.empty() ? " none" : "");
}

void PrintInstruments(const xmp_module& module) {
  std::printf("\ninstruments (sample peak / RMS of full scale):\n");
  for (int i = 0; i < module.ins; ++i) {
    // Just the first sample of each instrument is measured, and its data is read as 16-bit. Each
    // instrument must therefore have a sample, and one of that width.
    const xmp_sample& sample = module.xxs[module.xxi[i].sub[0].sid];
    const int16_t* data = reinterpret_cast<const int16_t*>(sample.data);
    double peak = 0.0, square = 0.0;
    for (int k = 0; k < sample.len; ++k) {
      peak = std::max(peak, std::fabs(data[k] / 32768.0));
      square += (data[k] / 32768.0) * (data[k] / 32768.0);
    }
    std::printf("  %d %-14s %s %5d frames: peak %.3f, RMS %.3f", i + 1, module.xxi[i].name,
                sample.flg & XMP_SAMPLE_LOOP ? "loop" : "once", sample.len, peak, std::sqrt(square / sample.len));
    if (sample.flg & XMP_SAMPLE_LOOP) {
      // Harmonics of the cycle, and how much of its energy lies above 1 kHz when it plays A1 (55 Hz).
      std::vector<double> harmonics(static_cast<size_t>(sample.len / 2), 0.0);
      double total = 0.0, above = 0.0;
      // Starts at 1 to leave out the constant offset. The sums run directly over every sample for
      // every harmonic, so the time grows with the square of the length.
      for (size_t h = 1; h < harmonics.size(); ++h) {
        double re = 0.0, im = 0.0;
        for (int k = 0; k < sample.len; ++k) {
          re += data[k] * std::cos(2.0 * std::numbers::pi * static_cast<double>(h) * k / sample.len);
          im += data[k] * std::sin(2.0 * std::numbers::pi * static_cast<double>(h) * k / sample.len);
        }
        const double power = re * re + im * im;
        total += power;
        if (55.0 * static_cast<double>(h) > 1000.0) above += power;
      }
      std::printf("; at A1 %s dB of its energy above 1 kHz", Fixed(ToDb(above / total)).c_str());
    }
    std::printf("\n");
  }
}

StereoSignal PlayWithLibopenmpt(const std::vector<char>& bytes) {
  openmpt::module module(bytes);
  StereoSignal signal;
  std::vector<float> left(4096), right(4096);
  for (;;) {
    const size_t count = module.read(kRate, left.size(), left.data(), right.data());
    if (count == 0) break;
    // The last block may be partly filled, so just the count returned is copied; a count of 0
    // marks the end of the tune.
    signal.left.insert(signal.left.end(), left.begin(), left.begin() + static_cast<long>(count));
    signal.right.insert(signal.right.end(), right.begin(), right.begin() + static_cast<long>(count));
  }
  return signal;
}

// Looks for lines in the first signal and weighs them against the second, so a few channels can be
// judged within the full mix. Passing the same signal twice judges it against itself.
void PrintLines(const char* name, const StereoSignal& lines, const StereoSignal& mix) {
  const std::vector<SpectralLine> found =
      LinesAbove(PowerSpectrum(lines.Mid(), 8192), PowerSpectrum(mix.Mid(), 8192), kRate, 4000.0, 7000.0);
  const long over =
      std::count_if(found.begin(), found.end(), [](const SpectralLine& line) { return line.excessDb > 6.0; });
  std::printf("  %s: %zu lines; the strongest stand", name, found.size());
  // The first three and the middle entry are read straight off, so the list has to come strongest
  // first, and the median needs at least one line in it.
  for (size_t i = 0; i < 3 && i < found.size(); ++i)
    std::printf(" %s dB (%.0f Hz);", Fixed(found[i].excessDb).c_str(), found[i].hz);
  std::printf(" the median %s dB; %ld over 6 dB\n", Fixed(found[found.size() / 2].excessDb).c_str(), over);
}

// The fizz: lines at 4-7 kHz above the median of their sixth of an octave, in the whole tune, and
// of the tonal channels alone against the whole tune around them (the drums' own noise has fixed
// ripples of its own, each hit being the same sample).
void PrintFizz(xmp_context context, const StereoSignal& tune) {
  // Channels 5 to 7 are the drums, which leaves 0 to 4, 8 and 9 for the tonal pass.
  constexpr int kKick = 5, kHat = 7;
  const StereoSignal tonal = PlayChannels(
      context, [](int channel) { return channel < kKick || channel > kHat; }, [](const xmp_frame_info&) {});
  std::printf("\nfizz, lines at 4-7 kHz above the median of their sixth of an octave in the whole tune:\n");
  PrintLines("the whole tune", tune, tune);
  PrintLines("the tonal channels' lines", tonal, tune);
}

}  // namespace

void ReportLoaderTune(const std::string& xmPath) {
  const std::vector<unsigned char> raw = ReadFileBytes(xmPath);
  // Both players take plain char data, hence the copy. It is handed to libopenmpt again after
  // libxmp has loaded it.
  std::vector<char> bytes(raw.begin(), raw.end());
  Context context(bytes);
  xmp_module_info info;
  // The module behind info.mod belongs to the context, which therefore has to outlive the printing
  // below.
  xmp_get_module_info(context.handle, &info);
  std::printf("=== loader tune: %s\n", xmPath.c_str());
  const StereoSignal tune = PlayWithLibxmp(context.handle, -1, [](const xmp_frame_info&) {});
  PrintLoudness("libxmp", tune);
  PrintLoudness("libopenmpt", PlayWithLibopenmpt(bytes));

  std::printf("\nchannels solo in libxmp (LUFS, sample peak dBFS):\n");
  // Each solo is a complete pass through the tune, rendered anew.
  for (int channel = 0; channel < 10; ++channel) {
    const StereoSignal solo = PlayWithLibxmp(context.handle, channel, [](const xmp_frame_info&) {});
    const Loudness loudness = MeasureLoudness(solo);
    std::printf("  %d %-8s %7s %7s   side/mid %s dB\n", channel, kChannelNames[static_cast<size_t>(channel)],
                Fixed(loudness.integratedLufs).c_str(), Fixed(loudness.samplePeakDb).c_str(),
                Fixed(SideToMidDb(solo)).c_str());
  }
  PrintFizz(context.handle, tune);
  PrintInstruments(*info.mod);
  PrintSoundingAtBoundaries(context.handle);
  PrintHeldInPatternData(*info.mod);
  std::printf("\n");
}
