// The committed main music, decoded as the show decodes it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tools/music/analysis/decoded_mp3.h"
#include "tools/music/analysis/onsets.h"

namespace {

constexpr double kRate = 44100.0;
constexpr double kBeatMs = 3000.0 / 7.0;
constexpr double kPieceBeats = 252.0;

class MainMusic : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { decoded_ = new DecodedMp3(DecodeMp3(TROV_MUSIC_RESOURCES "/main_music.mp3")); }
  static void TearDownTestSuite() { delete decoded_; }
  static const DecodedMp3& Audio() { return *decoded_; }

  static double RmsBetweenBeats(double from, double to) {
    const size_t begin = static_cast<size_t>(from * kBeatMs / 1000.0 * kRate);
    const size_t end = std::min(Audio().left.size(), static_cast<size_t>(to * kBeatMs / 1000.0 * kRate));
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i)
      sum += 0.5 * (Audio().left[i] * Audio().left[i] + Audio().right[i] * Audio().right[i]);
    return std::sqrt(sum / static_cast<double>(end - begin));
  }

 private:
  static inline DecodedMp3* decoded_ = nullptr;
};

TEST_F(MainMusic, IsMpeg1LayerThreeAt192kbitJointStereo) {
  ASSERT_TRUE(Audio().ok);
  EXPECT_EQ(Audio().firstFrame.version, MPG123_1_0);
  EXPECT_EQ(Audio().firstFrame.layer, 3);
  EXPECT_EQ(Audio().firstFrame.bitrate, 192);
  EXPECT_EQ(Audio().firstFrame.mode, MPG123_M_JOINT);
  EXPECT_EQ(Audio().firstFrame.vbr, MPG123_CBR);
  EXPECT_EQ(Audio().rate, 44100);
  EXPECT_EQ(Audio().channels, 2);
}

// Gapless decoding removes exactly the encoder's delay and padding: 252 beats of 18900 samples.
TEST_F(MainMusic, LastsExactly252Beats) {
  ASSERT_TRUE(Audio().ok);
  EXPECT_EQ(Audio().left.size(), static_cast<size_t>(kPieceBeats * 18900));
}

TEST_F(MainMusic, PeaksStayBelowMinusPointThreeDecibels) {
  ASSERT_TRUE(Audio().ok);
  float peak = 0.0f;
  for (size_t i = 0; i < Audio().left.size(); ++i)
    peak = std::max({peak, std::fabs(Audio().left[i]), std::fabs(Audio().right[i])});
  EXPECT_LE(20.0 * std::log10(peak), -0.3);
  EXPECT_GE(20.0 * std::log10(peak), -3.0) << "a mix this quiet has lost its master gain";
}

// Kick onsets, found blindly in the low band of the groove (beats 40 to 128), lie on the beat
// grid of the show's clock, one on every beat.
TEST_F(MainMusic, KicksInTheGrooveLieOnTheBeatGrid) {
  ASSERT_TRUE(Audio().ok);
  const size_t begin = static_cast<size_t>(38.0 * kBeatMs / 1000.0 * kRate);
  const size_t end = static_cast<size_t>((128.0 - 0.5) * kBeatMs / 1000.0 * kRate);

  std::vector<float> mono(end - begin);
  for (size_t i = begin; i < end; ++i) mono[i - begin] = 0.5f * (Audio().left[i] + Audio().right[i]);
  int onsets = 0;
  double worstMs = 0.0;
  for (size_t onset : FindLowOnsets(mono)) {
    const double ms = (begin + onset) / kRate * 1000.0;
    if (ms < 39.5 * kBeatMs) continue;  // the build-up before the drop has no kick
    const double offGridMs = ms - std::round(ms / kBeatMs) * kBeatMs;
    worstMs = std::max(worstMs, std::fabs(offGridMs));
    EXPECT_LE(std::fabs(offGridMs), 3.0) << "onset at " << ms << " ms";
    ++onsets;
  }
  EXPECT_EQ(onsets, 88) << "one kick per beat from beat 40 to 127; worst offset " << worstMs << " ms";
  RecordProperty("worst_kick_offset_ms", std::to_string(worstMs));
}

// Each scene change is heard: the intro is quieter than the door section, which is quieter
// than the groove; the greetings section starts lighter and ends full; the tail fades away.
TEST_F(MainMusic, SectionsFollowTheShow) {
  ASSERT_TRUE(Audio().ok);
  const double intro = RmsBetweenBeats(0, 16), door = RmsBetweenBeats(16, 28), groove = RmsBetweenBeats(40, 128);
  const double greetingsStart = RmsBetweenBeats(128, 156), greetingsEnd = RmsBetweenBeats(160, 184);
  EXPECT_LT(intro, 0.7 * door);
  EXPECT_LT(door, groove);
  EXPECT_LT(greetingsStart, 0.85 * greetingsEnd);
  EXPECT_LT(RmsBetweenBeats(250, 252), 0.001);
  EXPECT_GT(RmsBetweenBeats(216, 220), 0.02) << "the last chord rings past the show's end";
}

}  // namespace
