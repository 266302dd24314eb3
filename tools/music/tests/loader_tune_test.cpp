// The committed loader tune, as two different players load it.

#include <gtest/gtest.h>
#include <xmp.h>

#include <fstream>
#include <iterator>
#include <libopenmpt/libopenmpt.hpp>
#include <string>
#include <vector>

#include "tools/music/analysis/held_notes.h"
#include "tools/music/analysis/measures.h"

namespace {

// A file that cannot be opened yields an empty vector rather than an error, so the first two tests
// check for that before loading.
std::vector<char> ReadTune() {
  std::ifstream file(TROV_MUSIC_RESOURCES "/loader_tune.xm", std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// libxmp keeps XM's effect numbers for these.
constexpr int kXmpJump = 0x0B, kXmpBreak = 0x0D, kXmpSpeed = 0x0F, kXmpGlobalVolume = 0x10, kXmpGlobalSlide = 0x11;

// Speed and tempo share one XM effect number, so kXmpSpeed covers both.
bool ChangesTimingOrGlobalVolume(int effect) {
  return effect == kXmpJump || effect == kXmpBreak || effect == kXmpSpeed || effect == kXmpGlobalVolume ||
         effect == kXmpGlobalSlide;
}

TEST(LoaderTune, LibxmpSeesTheTuneAndNoTimingOrGlobalVolumeEffects) {
  std::vector<char> bytes = ReadTune();
  ASSERT_FALSE(bytes.empty());
  xmp_context context = xmp_create_context();
  ASSERT_EQ(xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())), 0);
  xmp_module_info info;
  xmp_get_module_info(context, &info);
  const xmp_module& module = *info.mod;
  EXPECT_EQ(module.chn, 10);
  EXPECT_EQ(module.len, 8);
  EXPECT_EQ(module.pat, 5 + 1) << "libxmp adds one empty pattern of its own";
  EXPECT_EQ(module.ins, 8);
  EXPECT_EQ(module.spd, 6);
  EXPECT_EQ(module.bpm, 125);
  EXPECT_EQ(module.gvl, 64);
  // In milliseconds. A tick lasts 2.5 / 125 = 0.02 s, so 8 orders of 64 rows at 6 ticks a row make
  // 61.44 s. A stray jump or tempo change would move this.
  EXPECT_NEAR(info.seq_data[0].duration, 61440, 200);

  int forbidden = 0, notes = 0;
  // Stops at 5 rather than module.pat, to pass over the empty pattern libxmp adds.
  for (int pattern = 0; pattern < 5; ++pattern) {
    for (int channel = 0; channel < module.chn; ++channel) {
      // libxmp patterns hold only track numbers; the events themselves sit in a track table shared
      // by the module.
      const xmp_track& track = *module.xxt[module.xxp[pattern]->index[channel]];
      for (int row = 0; row < track.rows; ++row) {
        const xmp_event& event = track.event[row];
        // An event has two effect slots and either could carry a forbidden one. Each hit adds 1.
        forbidden += ChangesTimingOrGlobalVolume(event.fxt) + ChangesTimingOrGlobalVolume(event.f2t);
        notes += event.note != 0;
      }
    }
  }
  EXPECT_EQ(forbidden, 0);
  EXPECT_GT(notes, 5 * 64) << "every pattern plays";
  xmp_release_module(context);
  xmp_free_context(context);
}

TEST(LoaderTune, LibopenmptSeesTheTuneAndNoTimingOrGlobalVolumeEffects) {
  const std::vector<char> bytes = ReadTune();
  ASSERT_FALSE(bytes.empty());
  // The constructor throws on data it cannot read, so there is no return code to check.
  openmpt::module module(bytes);
  EXPECT_EQ(module.get_num_channels(), 10);
  EXPECT_EQ(module.get_num_orders(), 8);
  EXPECT_EQ(module.get_num_patterns(), 5);
  EXPECT_EQ(module.get_num_instruments(), 8);
  EXPECT_EQ(module.get_current_speed(), 6);
  EXPECT_EQ(module.get_current_tempo(), 125);
  EXPECT_NEAR(module.get_duration_seconds(), 61.44, 0.2);

  // The effect column as the player shows it, in XM's letters.
  std::string forbidden;
  // Collects the offending effects instead of counting them, so that a failure prints which ones
  // they are.
  for (int pattern = 0; pattern < module.get_num_patterns(); ++pattern) {
    for (int row = 0; row < module.get_pattern_num_rows(pattern); ++row) {
      for (int channel = 0; channel < module.get_num_channels(); ++channel) {
        const std::string effect =
            module.format_pattern_row_channel_command(pattern, row, channel, openmpt::module::command_effect);
        // The same five effects as in the libxmp test: B jump, D break, F speed or tempo, G global
        // volume, H its slide.
        if (!effect.empty() && std::string("BDFGH").find(effect[0]) != std::string::npos) forbidden += effect;
      }
    }
  }
  EXPECT_EQ(forbidden, "");
}

// Loads the tune afresh for each test. The module that info_ points to belongs to context_, so it
// must not be used after TearDown releases it.
class LoaderTuneInLibxmp : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes_ = ReadTune();
    context_ = xmp_create_context();
    ASSERT_EQ(xmp_load_module_from_memory(context_, bytes_.data(), static_cast<long>(bytes_.size())), 0);
    xmp_get_module_info(context_, &info_);
  }
  void TearDown() override {
    xmp_release_module(context_);
    xmp_free_context(context_);
  }

  // One pass through the tune in libxmp; -1 plays every channel.
  StereoSignal Play(int soloChannel) {
    return PlayChannels([soloChannel](int channel) { return soloChannel < 0 || channel == soloChannel; });
  }

  // Renders one pass with only the channels for which heard(channel) is true. It can be called
  // repeatedly on one context, since each call starts and ends its own player.
  template <typename Heard>
  StereoSignal PlayChannels(Heard heard) {
    xmp_start_player(context_, 44100, 0);
    // Mutes are set after the player starts, as libxmp needs a running player for them. Every
    // channel is set either way, so no mute is left over from an earlier pass.
    for (int channel = 0; channel < 10; ++channel) xmp_channel_mute(context_, channel, !heard(channel));
    StereoSignal signal;
    xmp_frame_info frame;
    while (xmp_play_frame(context_) == 0) {
      xmp_get_frame_info(context_, &frame);
      // libxmp repeats the tune endlessly; without this the loop would not end. The first frame of
      // the repeat is dropped.
      if (frame.loop_count > 0) break;
      const int16_t* samples = static_cast<const int16_t*>(frame.buffer);
      // buffer_size counts bytes, so half of it is the number of 16-bit samples, left and right
      // alternating.
      for (int i = 0; i + 1 < frame.buffer_size / 2; i += 2) {
        signal.left.push_back(samples[i] / 32768.0f);
        signal.right.push_back(samples[i + 1] / 32768.0f);
      }
    }
    xmp_end_player(context_);
    return signal;
  }

  std::vector<char> bytes_;
  xmp_context context_ = nullptr;
  xmp_module_info info_{};
};

// A note left keyed on at a pattern's end sounds on through whatever pattern the order list
// puts next, against its chords.
TEST_F(LoaderTuneInLibxmp, NoNoteHangsIntoTheNextPattern) {
  // Gathers every hanging note into one string, so a failure names all the orders and channels at
  // once.
  std::string hanging;
  for (const HeldNote& note : NotesHeldAtPatternEnds(*info_.mod)) {
    if (note.continues)
      hanging += " order " + std::to_string(note.order) + " channel " + std::to_string(note.channel) + ";";
  }
  EXPECT_EQ(hanging, "");
}

// The loader's volume fade starts from a tune at streaming loudness that never clips, and the
// melody is what one hears first among the tonal voices.
TEST_F(LoaderTuneInLibxmp, IsMasteredWithTheMelodyOnTop) {
  const Loudness loudness = MeasureLoudness(Play(-1));
  EXPECT_NEAR(loudness.integratedLufs, -16.0, 2.0);
  // One decibel under full scale is about 0.89 of it.
  EXPECT_LE(loudness.samplePeakDb, -1.0);

  constexpr int kLead = 0;
  const double lead = IntegratedLufs(Play(kLead));
  // Each voice is played alone and must lie more than 1 LU below the lead: with the lead at -20,
  // every one of these has to stay under -21.
  for (int tonal : {2, 3, 4, 8, 9}) EXPECT_GT(lead, IntegratedLufs(Play(tonal)) + 1.0) << "channel " << tonal;
}

// The chip voices' harmonics at 4-7 kHz stay inside the tune's own texture there instead of
// standing out of it as a fizz.
TEST_F(LoaderTuneInLibxmp, NoHarmonicStandsOutAt4To7Kilohertz) {
  constexpr int kKick = 5, kHat = 7;
  // Drops channels 5 to 7 from the signal under test, while the spectrum it is compared with below
  // is that of all channels.
  const StereoSignal tonal = PlayChannels([](int channel) { return channel < kKick || channel > kHat; });
  const std::vector<SpectralLine> lines =
      LinesAbove(PowerSpectrum(tonal.Mid(), 8192), PowerSpectrum(Play(-1).Mid(), 8192), 44100.0, 4000.0, 7000.0);
  // An empty list would make front() undefined, and would also mean that nothing had been
  // measured.
  ASSERT_FALSE(lines.empty());
  EXPECT_LE(lines.front().excessDb, 6.0) << "at " << lines.front().hz << " Hz";
}

}  // namespace
