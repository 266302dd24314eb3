// Against real-time outputs (the silent output, the null backend's device): the clock follows real
// time and what each output says of itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "audio/sound.h"
#include "audio/sound_mixer.h"
#include "platform/null/null_platform.h"
#include "tests/sound/sound_fixtures.h"
#include "tests/support/line_fit.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

TEST(SoundDevice, StreamPositionFollowsRealTimeAndStopsAtTheLength) {
  SoundSession session(false);
  ASSERT_TRUE(session.opened());
  // The show's creak is 8000 Hz mono: the position counts at that rate.
  const Bytes wav = MakeWav(8000, 1, 16, SquareWave(8000 * 3 / 4, 1, 40, 8000));
  const SoundHandle stream = SoundStreamCreate(wav.data(), static_cast<std::uint32_t>(wav.size()), 0);
  ASSERT_TRUE(SoundChannelPlay(stream, false));

  const auto start = Clock::now();
  std::vector<Reading> readings;
  double previous = 0.0;
  while (SecondsSince(start) < 0.55) {
    const double position = Seconds(stream);
    ASSERT_GE(position, previous) << "went back at " << SecondsSince(start) << " s";
    previous = position;
    if (position > 0.05) readings.push_back({SecondsSince(start), position});
    std::this_thread::sleep_for(milliseconds(2));
  }
  ASSERT_GT(readings.size(), 50u);
  const double elapsed = readings.back().wall - readings.front().wall;
  const double advanced = readings.back().position - readings.front().position;
  EXPECT_NEAR(advanced, elapsed, 0.05 * elapsed + 0.005);
  // Loose enough for a busy machine, tight enough to catch a clock that steps once a callback
  // (23 ms steps sit up to 11.6 ms off the line).
  EXPECT_LT(FitLine(readings).maxMs, 8.0);

  ASSERT_TRUE(WaitFor([&] { return SoundChannelIsActive(stream) != kSoundPlaying; }, milliseconds(2000)));
  EXPECT_EQ(SoundChannelGetPosition(stream), SoundChannelGetLength(stream));
  EXPECT_EQ(SoundChannelGetLevel(stream), 0u);
}

TEST(SoundDevice, ModuleAdvancesARowEvery120MsAndFadesToSilence) {
  SoundSession session(false);
  const Bytes xm = MakeXm();
  const SoundHandle music = SoundMusicLoad(xm.data(), static_cast<std::uint32_t>(xm.size()), kSoundMusicRamps, 0);
  ASSERT_TRUE(SoundChannelPlay(music, true));
  const auto start = Clock::now();
  std::this_thread::sleep_for(milliseconds(600));
  // 600 ms less up to two buffers of output latency: rows 4 or 5 at 120 ms a row.
  const std::uint32_t row = SoundMusicGetOrderPosition(music) >> 16;
  const double waited = SecondsSince(start);
  EXPECT_GE(row, 3u) << waited;
  EXPECT_LE(row, static_cast<std::uint32_t>(waited / 0.120)) << waited;
  EXPECT_GT(SoundChannelGetLevel(music), 0u);

  ASSERT_TRUE(SoundMusicSetAttribute(music, kSoundAttribGlobalVolume, 0));
  EXPECT_EQ(SoundMusicGetAttribute(music, kSoundAttribGlobalVolume), 0u);
  EXPECT_TRUE(WaitFor([&] { return SoundChannelGetLevel(music) == 0; }, milliseconds(500)));
  EXPECT_EQ(SoundChannelIsActive(music), kSoundPlaying);
}

TEST(SoundDevice, FallsBackToTheSilentOutputWhenNoDeviceOpens) {
  SetNullAudioDevice(false);
  ASSERT_TRUE(SoundInit(-1, 44100, 0, nullptr));
  EXPECT_FALSE(SoundOutputIsDevice());
  const Bytes wav = MakeWav(44100, 2, 16, SquareWave(44100, 2, 100, 1000));
  const SoundHandle stream = SoundStreamCreate(wav.data(), static_cast<std::uint32_t>(wav.size()), 0);
  SoundChannelPlay(stream, false);
  EXPECT_TRUE(WaitFor([&] { return Seconds(stream) > 0.1; }, milliseconds(1000)));
  EXPECT_TRUE(SoundFree());
}

// The device's buffers, as the observer sees them arrive: the output frame each starts at.
struct Callbacks {
  std::mutex lock;
  std::vector<std::pair<double, std::uint64_t>> seen;
};
Callbacks g_callbacks;

void RecordCallback(double seconds, std::uint64_t frame) {
  const std::lock_guard lock(g_callbacks.lock);
  g_callbacks.seen.emplace_back(seconds, frame);
}

// A device opened for one test, with the latency it says it has.
class DeviceSession {
 public:
  explicit DeviceSession(std::uint32_t latencyFrames) {
    SetNullAudioDevice(true, latencyFrames);
    opened_ = SoundInit(-1, 44100, 0, nullptr);
  }
  ~DeviceSession() {
    SoundFree();
    SetNullAudioDevice(false);
  }
  DeviceSession(const DeviceSession&) = delete;
  DeviceSession& operator=(const DeviceSession&) = delete;
  bool opened() const { return opened_ && SoundOutputIsDevice(); }

 private:
  bool opened_;
};

// What is heard now lies the device's latency behind the frame it is being handed: read against
// the callbacks' own arrivals, frames handed out at 44100 a second since the latest one.
TEST(SoundDevice, TheHeardFrameAllowsForTheLatencyTheDeviceSays) {
  for (const std::uint32_t latency : {0u, 3072u, 8192u}) {
    SCOPED_TRACE(latency);
    DeviceSession session(latency);
    ASSERT_TRUE(session.opened());
    {
      const std::lock_guard lock(g_callbacks.lock);
      g_callbacks.seen.clear();
    }
    {
      const std::lock_guard lock(Sound().publishLock);
      Sound().callbackObserver = RecordCallback;
    }
    std::vector<double> behind;  // frames between what is handed out and what is heard
    const auto start = Clock::now();
    while (SecondsSince(start) < 0.6) {
      std::this_thread::sleep_for(milliseconds(3));
      std::uint64_t heard = 0;
      const double now = SoundClockNow();
      {
        const std::lock_guard lock(Sound().publishLock);
        heard = AudibleFrame();
      }
      const std::lock_guard lock(g_callbacks.lock);
      // Past the clock's first few callbacks, while it settles from where the device started.
      if (g_callbacks.seen.size() < 8) continue;
      const auto& [at, frame] = g_callbacks.seen.back();
      behind.push_back(static_cast<double>(frame) + (now - at) * 44100 - static_cast<double>(heard));
    }
    {
      const std::lock_guard lock(Sound().publishLock);
      Sound().callbackObserver = nullptr;
    }
    ASSERT_GT(behind.size(), 50u);
    std::nth_element(behind.begin(), behind.begin() + behind.size() / 2, behind.end());
    // Within 3 ms: a clock that kept its old one-buffer allowance is 46 ms off at 3072.
    EXPECT_NEAR(behind[behind.size() / 2], latency, 44100 * 0.003);
  }
}

// A play is heard once its first mixed frame has come through the device's latency, not when it
// is asked for: the show holds its first music frame until then. Offline it is heard at once.
TEST(SoundDevice, APlayIsHeardAfterTheDeviceLatency) {
  const Bytes wav = MakeWav(44100, 2, 16, SquareWave(44100, 2, 100, 8000));
  {
    DeviceSession session(8192);  // 186 ms
    ASSERT_TRUE(session.opened());
    const SoundHandle stream = SoundStreamCreate(wav.data(), static_cast<std::uint32_t>(wav.size()), 0);
    EXPECT_FALSE(SoundChannelIsHeard(stream));
    std::this_thread::sleep_for(milliseconds(100));  // the clock settles on the device's pace
    const auto asked = Clock::now();
    ASSERT_TRUE(SoundChannelPlay(stream, true));
    EXPECT_FALSE(SoundChannelIsHeard(stream));
    ASSERT_TRUE(WaitFor([&] { return SoundChannelIsHeard(stream); }, milliseconds(2000)));
    const double waited = SecondsSince(asked);
    // One buffer may pass before the first mixed frame; a busy machine wakes a little late.
    EXPECT_GT(waited, 0.186 - 0.01);
    EXPECT_LT(waited, 0.186 + 0.0232 + 0.1);
    EXPECT_LT(Seconds(stream), 0.05);
    ASSERT_TRUE(SoundChannelStop(stream));
    EXPECT_FALSE(SoundChannelIsHeard(stream));
  }
  SoundSession offline(true);
  ASSERT_TRUE(offline.opened());
  const SoundHandle stream = SoundStreamCreate(wav.data(), static_cast<std::uint32_t>(wav.size()), 0);
  ASSERT_TRUE(SoundChannelPlay(stream, true));
  EXPECT_TRUE(SoundChannelIsHeard(stream));
  EXPECT_FALSE(SoundChannelIsHeard(0));
}

// A device that fails while the music plays hands over to the silent output: the position goes
// on at real-time pace from where it was, and the session still closes cleanly.
TEST(SoundDevice, AFailedDeviceHandsOverToTheSilentOutputAtTheSamePace) {
  DeviceSession session(1024);
  ASSERT_TRUE(session.opened());
  const Bytes wav = MakeWav(44100, 2, 16, SquareWave(44100 * 3, 2, 100, 1000));
  const SoundHandle stream = SoundStreamCreate(wav.data(), static_cast<std::uint32_t>(wav.size()), 0);
  ASSERT_TRUE(SoundChannelPlay(stream, false));
  ASSERT_TRUE(WaitFor([&] { return Seconds(stream) > 0.2; }, milliseconds(1000)));

  FailNullAudioDevice();
  const double atFailure = Seconds(stream);
  ASSERT_TRUE(WaitFor([] { return !SoundOutputIsDevice(); }, milliseconds(500)));
  const auto start = Clock::now();
  std::vector<Reading> readings;
  double previous = atFailure;
  while (SecondsSince(start) < 0.6) {
    const double position = Seconds(stream);
    ASSERT_GE(position, previous) << "went back at " << SecondsSince(start) << " s";
    previous = position;
    readings.push_back({SecondsSince(start), position});
    std::this_thread::sleep_for(milliseconds(2));
  }
  const double elapsed = readings.back().wall - readings.front().wall;
  const double advanced = readings.back().position - readings.front().position;
  EXPECT_NEAR(advanced, elapsed, 0.05 * elapsed + 0.005);  // a lost device with no hand-over stops it
  EXPECT_LT(readings.front().position - atFailure, 0.1);   // nor does it leap
  EXPECT_EQ(SoundChannelIsActive(stream), kSoundPlaying);
}

// exit() with the device's thread running: the sound layer stops and joins it on the way out,
// where the thread left joinable would end the program in std::terminate.
TEST(SoundDeviceDeathTest, ExitWithTheDevicePlayingStopsItsThreadFirst) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SetNullAudioDevice(true, 1024);
        SoundInit(-1, 44100, 0, nullptr);
        const Bytes wav = MakeWav(44100, 2, 16, SquareWave(44100, 2, 100, 1000));
        SoundChannelPlay(SoundStreamCreate(wav.data(), static_cast<std::uint32_t>(wav.size()), 0), false);
        std::this_thread::sleep_for(milliseconds(50));
        std::exit(1);
      },
      testing::ExitedWithCode(1), "");
}

}  // namespace
