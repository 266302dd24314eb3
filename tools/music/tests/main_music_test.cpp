// The committed main music, decoded as the show decodes it, against what the show relies on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/music/analysis/decoded_mp3.h"
#include "tools/music/analysis/measures.h"
#include "tools/music/analysis/pitch.h"
#include "tools/music/analysis/sound_match.h"
#include "tools/music/synth/drums.h"
#include "tools/music/synth/harmony.h"
#include "tools/music/synth/score.h"

namespace {

constexpr size_t kBeatFrames = 18900;
constexpr int kPoleFrom = 40, kPoleTo = 128, kShowEnd = 216;

class MainMusic : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const DecodedMp3 decoded = DecodeMp3(TROV_MUSIC_RESOURCES "/main_music.mp3");
    decoded_ = new DecodedMp3(decoded);
    music_ = new StereoSignal{44100.0, decoded.left, decoded.right};
  }
  static void TearDownTestSuite() {
    delete decoded_;
    delete music_;
  }
  static const DecodedMp3& Decoded() { return *decoded_; }
  static StereoSignal Beats(double from, double to) {
    return music_->Slice(static_cast<size_t>(from * kBeatFrames), static_cast<size_t>(to * kBeatFrames));
  }

 private:
  static inline DecodedMp3* decoded_ = nullptr;
  static inline StereoSignal* music_ = nullptr;
};

TEST_F(MainMusic, IsMpeg1LayerThreeAt192kbitJointStereo) {
  ASSERT_TRUE(Decoded().ok);
  EXPECT_EQ(Decoded().firstFrame.version, MPG123_1_0);
  EXPECT_EQ(Decoded().firstFrame.layer, 3);
  EXPECT_EQ(Decoded().firstFrame.bitrate, 192);
  EXPECT_EQ(Decoded().firstFrame.mode, MPG123_M_JOINT);
  EXPECT_EQ(Decoded().firstFrame.vbr, MPG123_CBR);
  EXPECT_EQ(Decoded().rate, 44100);
  EXPECT_EQ(Decoded().channels, 2);
}

// Gapless decoding removes exactly the encoder's delay and padding: 252 beats of 18900 samples.
TEST_F(MainMusic, LastsExactly252Beats) {
  ASSERT_TRUE(Decoded().ok);
  EXPECT_EQ(Decoded().left.size(), static_cast<size_t>(252 * kBeatFrames));
}

TEST_F(MainMusic, TruePeaksStayUnderMinusOneDecibel) {
  ASSERT_TRUE(Decoded().ok);
  const Loudness loudness = MeasureLoudness(Beats(0, 252));
  EXPECT_LE(loudness.truePeakDb, -1.0);
  EXPECT_GE(loudness.samplePeakDb, -3.0) << "a mix this quiet has lost its master gain";
}

// The kick's own sound starts on every beat of the pole scene, where the show's clock puts it.
TEST_F(MainMusic, KicksOfThePoleSceneLieOnTheBeatGrid) {
  ASSERT_TRUE(Decoded().ok);
  StereoBuffer kick(1323);  // its first 30 ms
  RenderKick(NoteEvent{}, kick);
  const std::vector<float> mono = Beats(0, kPoleTo + 1).Mid();
  for (int beat = kPoleFrom; beat < kPoleTo; ++beat) {
    const SoundMatch match = MatchSound(mono, kick.left, beat * kBeatFrames, 441);
    EXPECT_GE(match.correlation, 0.7) << "beat " << beat;
    EXPECT_LE(std::abs(match.offset), 44) << "beat " << beat << ": " << match.offset << " frames off";
  }
}

// The pole scene spins its balls by the music's peak level over the last 20 ms: the kick must
// lift it on every beat.
TEST_F(MainMusic, TheKickLiftsTheLevelOnEveryBeatOfThePoleScene) {
  ASSERT_TRUE(Decoded().ok);
  const StereoSignal scene = Beats(kPoleFrom - 1, kPoleTo);
  const auto level = [&](size_t end) {
    float left = 0.0f, right = 0.0f;
    for (size_t i = end - 882; i < end; ++i) {
      left = std::max(left, std::fabs(scene.left[i]));
      right = std::max(right, std::fabs(scene.right[i]));
    }
    return left + right;
  };
  for (int beat = 1; beat <= kPoleTo - kPoleFrom; ++beat) {
    const size_t at = static_cast<size_t>(beat) * kBeatFrames;
    float onTheBeat = 0.0f;
    for (size_t end = at + 64; end <= at + 2646; end += 64) onTheBeat = std::max(onTheBeat, level(end));
    EXPECT_GT(onTheBeat, 1.25f * level(at)) << "beat " << kPoleFrom - 1 + beat;
  }
}

// Under the kick, the sub carries the chord: the strongest semitone from E1 to C3 of each bar
// with a kick on every beat and a bass line is the root of the bar's chord.
TEST_F(MainMusic, TheLowEndFollowsTheChordRoots) {
  ASSERT_TRUE(Decoded().ok);
  const Score score = ComposeMainMusic();
  const auto notesIn = [](const std::vector<NoteEvent>& notes, int bar) {
    return std::count_if(notes.begin(), notes.end(), [bar](const NoteEvent& note) {
      return note.beat >= bar * 4.0 && note.beat < bar * 4.0 + 4.0;
    });
  };
  int bars = 0, onRoot = 0;
  std::string wrong;
  for (int bar = 0; bar < 54; ++bar) {
    if (notesIn(score.kicks, bar) < 4 || notesIn(score.bass, bar) < 4) continue;
    const std::vector<double> semitones =
        SemitonePowers(PowerSpectrum(Beats(bar * 4, bar * 4 + 4).Mid(), 65536), 44100.0, 28, 48);
    const int strongest =
        28 + static_cast<int>(std::max_element(semitones.begin(), semitones.end()) - semitones.begin());
    ++bars;
    if (strongest % 12 == ChordOfBar(bar).bassRoot % 12) {
      ++onRoot;
    } else {
      wrong += " bar " + std::to_string(bar) + ": " + NoteName(strongest) + ";";
    }
  }
  EXPECT_GE(bars, 20) << "the groove has its bass";
  EXPECT_GE(onRoot, 0.9 * bars) << wrong;
}

// The scene changes are heard: the intro under the door, the door under the groove; in the
// greetings four bars break down well under the groove before the loudest part of the piece.
TEST_F(MainMusic, SectionsFollowTheShow) {
  ASSERT_TRUE(Decoded().ok);
  const auto lufs = [&](double from, double to) { return IntegratedLufs(Beats(from, to)); };
  const double groove = lufs(kPoleFrom, kPoleTo);
  EXPECT_LT(lufs(0, 16), lufs(16, 28) - 2.0);
  EXPECT_LT(lufs(16, 28), groove);
  EXPECT_LT(lufs(128, 144), groove - 6.0) << "the breakdown";
  EXPECT_GT(lufs(160, 176), lufs(40, 56) + 1.0) << "the climax against the first drop";
}

// The music closes on A minor at beat 208 and has died away when the show ends at 216; what
// follows is a coda for whoever plays the file on, silent by its end.
TEST_F(MainMusic, ResolvesAndFallsSilentByTheShowsEnd) {
  ASSERT_TRUE(Decoded().ok);
  const StereoSignal resolution = Beats(208, 212);
  const Triad chord = ClosestTriad(SemitonePowers(PowerSpectrum(resolution.Mid(), 16384), 44100.0, 40, 83), 40);
  EXPECT_EQ(TriadName(chord), "Am");
  EXPECT_LE(MomentaryLufs(Beats(kShowEnd - 1, kShowEnd)), -40.0);
  EXPECT_GT(IntegratedLufs(Beats(220, 248)), -25.0) << "the coda";
  EXPECT_LT(MeasureLoudness(Beats(250, 252)).samplePeakDb, -60.0) << "the file's last beats";
}

}  // namespace
