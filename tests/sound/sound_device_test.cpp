// Against a real-time output (the silent output in the tests): the clock follows real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "audio/sound.h"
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
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before != nullptr ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  const bool opened = SoundInit(-1, 44100, 0, nullptr);
  if (before != nullptr) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(opened);
  const Bytes wav = MakeWav(44100, 2, 16, SquareWave(44100, 2, 100, 1000));
  const SoundHandle stream = SoundStreamCreate(wav.data(), static_cast<std::uint32_t>(wav.size()), 0);
  SoundChannelPlay(stream, false);
  EXPECT_TRUE(WaitFor([&] { return Seconds(stream) > 0.1; }, milliseconds(1000)));
  EXPECT_TRUE(SoundFree());
}

}  // namespace
