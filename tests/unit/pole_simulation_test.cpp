#include "scenes/pole_simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "assets/show_assets.h"
#include "audio/sound.h"
#include "render/music_time.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// The scene's first frame: the double after the one nearest 160 x 750/7, which is still the figure's.
constexpr double kFirstFrame = 17142.857142857145;
constexpr double kFrame = 1000.0 / 60;

void ExpectVec(const Vec3& v, double x, double y, double z, const char* what) {
  EXPECT_EQ(v.x, x) << what;
  EXPECT_EQ(v.y, y) << what;
  EXPECT_EQ(v.z, z) << what;
}

// The state the loading sequence leaves.
class PoleSimulation : public ::testing::Test {
 protected:
  void SetUp() override {
    for (PoleBall& ball : Balls) ball = {MakeVec3(50, 800, 0), MakeVec3(50, 800, 0), MakeVec3(0, 0, 0)};
    BoundsMin = MakeVec3(14, 14, -kInf);
    BoundsMax = MakeVec3(364, 814, kInf);
    BallSpin = 0;
    SpiralPhase = 0;
    MainMusic = 0;  // no live channel: the level reads all bits set, (65535 + 65535) / 65535 = 2
  }
  void TearDown() override { MusicTime = 0; }
};

TEST_F(PoleSimulation, AnchorsAndBoxBeforeAndFromTheDrop) {
  struct Case {
    double musicTime;
    int swinging;  // the one ball pulled out to x = 350; -1: any one (a beat boundary)
    bool boxOpen;
  };
  const double column[10] = {570, 510, 450, 390, 330, 270, 210, 150, 90, 30};
  const Case cases[] = {
      {kFirstFrame, 0, false},
      {std::nextafter(18000.0, 0.0), 1, false},
      {18000, -1, true},
      {20000, 6, true},
  };
  for (const Case& c : cases) {
    SetUp();
    MusicTime = c.musicTime;
    ScenePoleUpdate(kFrame);
    int pulledOut = 0;
    for (int i = 0; i < 10; ++i) {
      const double y = c.boxOpen ? column[i] : 800;
      const bool swinging = c.swinging < 0 ? Balls[i].Anchor.x == 350 : i == c.swinging;
      pulledOut += swinging;
      ExpectVec(Balls[i].Anchor, swinging ? 350 : 50, y, 0, "anchor");
    }
    if (c.swinging < 0) {
      EXPECT_EQ(pulledOut, 1) << c.musicTime;
    }
    if (c.boxOpen) {
      ExpectVec(BoundsMin, 14, -kInf, -kInf, "open box, min");
      ExpectVec(BoundsMax, kInf, kInf, kInf, "open box, max");
    } else {
      ExpectVec(BoundsMin, 14, 14, -kInf, "loading box, min");
      ExpectVec(BoundsMax, 364, 814, kInf, "loading box, max");
    }
  }
}

TEST_F(PoleSimulation, OneBallSwingsPerBeatTopToBottomAndTheCycleRepeatsAfterTenBeats) {
  const double cycleStart = kFirstFrame + Sixteenths(40);  // 21428.57: a ten-beat cycle begins
  for (int beat = 0; beat < 20; ++beat) {
    MusicTime = cycleStart + (beat + 0.5) * kBeat;
    ScenePoleUpdate(kFrame);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Balls[i].Anchor.x, i == beat % 10 ? 350 : 50) << "beat " << beat;
  }
}

TEST_F(PoleSimulation, SpiralPhaseIsHeldAtZeroUntilFortyEightBeats) {
  struct Case {
    double musicTime;
    double phaseAfter;  // from 0, one step of 16 ms
  };
  const Case cases[] = {
      {20000, 0},
      {std::nextafter(20571.428571428572, 0.0), 0},
      {20571.428571428572, 0.1},
      {30000, 0.1},
  };
  for (const Case& c : cases) {
    SetUp();
    MusicTime = c.musicTime;
    ScenePoleUpdate(16);
    EXPECT_EQ(SpiralPhase, c.phaseAfter) << c.musicTime;
  }
}

TEST_F(PoleSimulation, TheGuardsAgainstLongSteps) {
  struct Case {
    double timeStep;
    bool ballsMove;
    double spin, spiral;  // accumulated from 0 at a moment past 48 beats, level factor 4
  };
  const Case cases[] = {
      {29999, true, 4 * (29999 / 25.0), 29999 / 160.0},
      {30000, false, 4800, 187.5},
      {299999, false, 4 * (299999 / 25.0), 299999 / 160.0},
      {300000, false, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    MusicTime = 30000;
    ScenePoleUpdate(c.timeStep);
    EXPECT_EQ(BallSpin, c.spin) << c.timeStep;
    EXPECT_EQ(SpiralPhase, c.spiral) << c.timeStep;
    const bool moved = Balls[0].Position.y != 800 || Balls[0].Velocity.y != 0;
    EXPECT_EQ(moved, c.ballsMove) << c.timeStep;
    EXPECT_EQ(Balls[3].Anchor.y, 390) << "anchors are set whatever the step";
  }
}

TEST(PoleBallStep, SpringAndDamping) {
  struct Case {
    const char* what;
    PoleBall ball;
    double timeStep;
    Vec3 position, velocity;
  };
  const Case cases[] = {
      // The spring pulls with 80 per second squared on the distance before the step.
      {"spring", {{50, 800, 0}, {350, 800, 0}, {0, 0, 0}}, 100, {290, 800, 0}, {2400, 0, 0}},
      // Velocity decays to 15 % per second.
      {"damping", {{100, 200, 0}, {100, 200, 0}, {100, -40, 0}}, 1000, {115, 194, 0}, {15, -6, 0}},
      // A zero step changes nothing away from the walls.
      {"zero step", {{100, 200, 0}, {300, 100, 0}, {7, -3, 0}}, 0, {100, 200, 0}, {7, -3, 0}},
  };
  for (const Case& c : cases) {
    BoundsMin = MakeVec3(14, 14, -kInf);
    BoundsMax = MakeVec3(364, 814, kInf);
    PoleBall ball = c.ball;
    StepPoleBall(ball, c.timeStep);
    EXPECT_DOUBLE_EQ(ball.Position.x, c.position.x) << c.what;
    EXPECT_DOUBLE_EQ(ball.Position.y, c.position.y) << c.what;
    EXPECT_DOUBLE_EQ(ball.Velocity.x, c.velocity.x) << c.what;
    EXPECT_DOUBLE_EQ(ball.Velocity.y, c.velocity.y) << c.what;
    EXPECT_EQ(ball.Position.z, 0) << c.what;
  }
}

TEST(PoleBallStep, RestingOnAWallBouncesOnEveryStepEvenWithoutTime) {
  struct Case {
    const char* what;
    Vec3 position, velocity;
    Vec3 velocityAfter;
  };
  const Case cases[] = {
      // Across the wall 0.75 / 2.5 = 0.3 of the speed, along it 0.75.
      {"left wall", {14, 300, 0}, {-10, 4, 0}, {3, 3, 0}},
      {"top wall", {100, 814, 0}, {8, 20, 0}, {6, -6, 0}},
      // Two walls at once: the loss twice; the second wall sees the first one's result.
      {"corner", {14, 14, 0}, {-10, -10, 0}, {2.25, 2.25, 0}},
  };
  for (const Case& c : cases) {
    BoundsMin = MakeVec3(14, 14, -kInf);
    BoundsMax = MakeVec3(364, 814, kInf);
    PoleBall ball{c.position, c.position, c.velocity};
    StepPoleBall(ball, 0);
    EXPECT_DOUBLE_EQ(ball.Velocity.x, c.velocityAfter.x) << c.what;
    EXPECT_DOUBLE_EQ(ball.Velocity.y, c.velocityAfter.y) << c.what;
    EXPECT_EQ(ball.Velocity.z, 0) << c.what;
    ExpectVec(ball.Position, c.position.x, c.position.y, 0, c.what);

    const Vec3 once = ball.Velocity;
    StepPoleBall(ball, 0);
    EXPECT_NE(ball.Velocity.x, once.x) << c.what << ": bounces again on the next step";
  }
}

TEST(PoleBallStep, AWallClampsAPositionThatWentThrough) {
  BoundsMin = MakeVec3(14, -kInf, -kInf);
  BoundsMax = MakeVec3(kInf, kInf, kInf);
  PoleBall ball{{20, 300, 0}, {20, 300, 0}, {-1000, 0, 0}};
  StepPoleBall(ball, 100);  // would reach x = 20 - 0.15^0.1 * 100 < 14
  EXPECT_EQ(ball.Position.x, 14);
  EXPECT_GT(ball.Velocity.x, 0);
}

// The choreography the rules make, over the whole scene at 60 frames per second.
TEST_F(PoleSimulation, OverTheWholeSceneTheBallsFormAColumnAndOneSwingsOutPerBeat) {
  double maxSwing = 0;
  for (MusicTime = kFirstFrame; MusicTime < Sixteenths(512); MusicTime += kFrame) {
    ScenePoleUpdate(kFrame);
    for (const PoleBall& ball : Balls) {
      ASSERT_EQ(ball.Position.z, 0);
      ASSERT_EQ(ball.Velocity.z, 0);
      ASSERT_GE(ball.Position.x, 14);
      ASSERT_TRUE(std::isfinite(ball.Position.y));
    }
    if (MusicTime > 20000) maxSwing = std::max(maxSwing, Balls[5].Position.x);
  }
  EXPECT_GT(maxSwing, 250) << "each ball in turn is pulled out toward x = 350";
  // Near the end of a beat the idle balls hang close to their places in the column.
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(Balls[i].Position.y, (19 - 2 * i) * 30, 1) << i;
  EXPECT_GT(BallSpin, 0);
}

// A minimal mono 16-bit WAV of constant samples.
std::vector<std::uint8_t> ConstantWav(std::int16_t sample, std::uint32_t frames) {
  std::vector<std::uint8_t> bytes;
  auto put = [&](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
  const std::uint32_t data = frames * 2;
  tag("RIFF"), put(36 + data, 4), tag("WAVE");
  tag("fmt "), put(16, 4), put(1, 2), put(1, 2), put(44100, 4), put(88200, 4), put(2, 2), put(16, 2);
  tag("data"), put(data, 4);
  for (std::uint32_t i = 0; i < frames; ++i) put(static_cast<std::uint16_t>(sample), 2);
  return bytes;
}

// The spin follows the loudness of the music playing in this scene.
TEST_F(PoleSimulation, SpinFollowsTheMainMusicsLevel) {
  struct Case {
    std::int16_t sample;
    double factorAtLeast, factorAtMost;  // ((L + R) / 65535)^2
  };
  // Levels run 0 to 65535 each side: silence gives 0, half scale 1, full scale 4.
  const Case cases[] = {{0, 0, 0}, {16384, 0.99, 1.01}, {32767, 3.99, 4.0}};
  for (const Case& c : cases) {
    SetUp();
    ASSERT_TRUE(SoundInitOffline());
    const std::vector<std::uint8_t> wav = ConstantWav(c.sample, 44100);
    MainMusic = SoundStreamCreate(wav.data(), static_cast<std::uint32_t>(wav.size()), 0);
    ASSERT_NE(MainMusic, 0u);
    SoundChannelPlay(MainMusic, false);
    SoundRenderOffline(nullptr, 4410);
    MusicTime = 30000;
    ScenePoleUpdate(25);
    EXPECT_GE(BallSpin, c.factorAtLeast) << c.sample;
    EXPECT_LE(BallSpin, c.factorAtMost) << c.sample;
    SoundFree();
  }
}

}  // namespace
