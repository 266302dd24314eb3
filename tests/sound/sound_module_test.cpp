// The XM fixture in offline mode: rows, the end of a module that does not loop, global volume.
#include <gtest/gtest.h>

#include "audio/sound.h"
#include "tests/sound/sound_fixtures.h"

namespace {

// A tick lasts 2.5 / 125 s = 20 ms, or 882 frames at 44100 Hz, so a row is 5292 frames.
constexpr std::uint32_t kRowFrames = 6 * 882;  // speed 6 at 125 BPM: 120 ms
constexpr std::uint32_t kRows = 64;

SoundHandle LoadFixture(std::uint32_t flags) {
  // Built once and kept until the program ends, so the bytes outlive every module loaded from
  // them.
  static const Bytes xm = MakeXm();
  return SoundMusicLoad(xm.data(), static_cast<std::uint32_t>(xm.size()), flags, 0);
}

// The row is in the high 16 bits; the all-ones failure value would read as row 65535.
std::uint32_t Row(SoundHandle music) { return SoundMusicGetOrderPosition(music) >> 16; }

TEST(SoundModule, ReportsTheRowBeingHeard) {
  SoundSession session(true);
  const SoundHandle music = LoadFixture(kSoundMusicRamps);
  ASSERT_NE(music, 0u);
  EXPECT_EQ(SoundMusicGetOrderPosition(music), 0u);
  ASSERT_TRUE(SoundChannelPlay(music, true));
  for (const std::uint32_t row : {0u, 1u, 7u, 30u}) {
    // Renders only what is missing to the middle of the row, away from both edges. Going from row
    // 1 to row 7, that is 39690 - 7938 = 31752 frames; the position is in bytes, hence the
    // division by 4.
    SoundRenderOffline(nullptr, row * kRowFrames + kRowFrames / 2 - SoundChannelGetPosition(music) / 4);
    EXPECT_EQ(SoundMusicGetOrderPosition(music), row << 16) << row;  // order 0 in the low bits
  }
}

TEST(SoundModule, PlaysOnceWithoutTheLoopFlagAndLoopsWithIt) {
  for (const bool loop : {false, true}) {
    SCOPED_TRACE(loop);
    SoundSession session(true);
    const SoundHandle music = LoadFixture(kSoundMusicRamps | (loop ? kSoundMusicLoop : 0));
    ASSERT_NE(music, 0u);
    EXPECT_EQ(SoundChannelGetLength(music), std::uint64_t{kRows} * kRowFrames * 4);
    SoundChannelPlay(music, true);
    // Stops 100 frames short of the end, still inside row 63. The three rows rendered next
    // therefore end 100 frames before row 3 of a second pass, which is why the looping module
    // reports row 2.
    SoundRenderOffline(nullptr, kRows * kRowFrames - 100);
    EXPECT_EQ(SoundChannelIsActive(music), kSoundPlaying);
    EXPECT_EQ(Row(music), kRows - 1);
    SoundRenderOffline(nullptr, 3 * kRowFrames);
    EXPECT_EQ(SoundChannelIsActive(music), loop ? kSoundPlaying : kSoundInactive);
    if (loop) {
      EXPECT_EQ(Row(music), 2u);
    } else {
      // The position stops at the length instead of counting the silent frames rendered after the
      // end.
      EXPECT_EQ(SoundChannelGetPosition(music), SoundChannelGetLength(music));
      EXPECT_EQ(SoundChannelGetLevel(music), 0u);
    }
  }
}

// A module without channels whose orders name a pattern it lacks: libxmp plays it as ticks of no
// sound, for ever. The module ends there rather than hold the mixer.
TEST(SoundModule, ATickWithoutSoundEndsTheModule) {
  Bytes xm = MakeXm();
  // 60 bytes stand before the header size field and 276 are counted from it, so the order table
  // ends exactly here.
  xm.resize(60 + 276);  // the header and order table alone
  auto put16 = [&xm](std::size_t at, std::uint16_t v) {
    xm[at] = static_cast<std::uint8_t>(v);
    xm[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  // With no patterns stored, both orders, 1 and 0, point at nothing.
  put16(64, 2);  // song length
  put16(68, 0);  // channels
  put16(70, 0);  // patterns
  put16(72, 0);  // instruments
  xm[80] = 1;    // the first order names pattern 1
  SoundSession session(true);
  const SoundHandle music = SoundMusicLoad(xm.data(), static_cast<std::uint32_t>(xm.size()), 0, 0);
  ASSERT_NE(music, 0u);
  ASSERT_TRUE(SoundChannelPlay(music, true));
  // Five ticks' worth of output. Loading succeeded, so the end has to be found while mixing; a
  // mixer that kept waiting for sound would not return from this call.
  SoundRenderOffline(nullptr, 4410);
  EXPECT_EQ(SoundChannelIsActive(music), kSoundInactive);
}

TEST(SoundModule, GlobalVolumeReadsBackAndScalesTheOutput) {
  SoundSession session(true);
  const SoundHandle music = LoadFixture(kSoundMusicRamps);
  EXPECT_EQ(SoundMusicGetAttribute(music, kSoundAttribGlobalVolume), 64u);
  SoundChannelPlay(music, true);
  SoundRenderOffline(nullptr, 4096);
  const std::uint32_t full = SoundChannelGetLevel(music);
  // Left is in the low half and right in the high half. Both must be well above zero, or the
  // halving checked below would prove little.
  ASSERT_GT(full & 0xFFFF, 1000u);
  ASSERT_GT(full >> 16, 1000u);

  ASSERT_TRUE(SoundMusicSetAttribute(music, kSoundAttribGlobalVolume, 32));
  EXPECT_EQ(SoundMusicGetAttribute(music, kSoundAttribGlobalVolume), 32u);
  // 4096 frames are about 93 ms, far more than the 20 ms the level looks back, so no full-volume
  // sound is left in it. The looped sample keeps the note sounding meanwhile.
  SoundRenderOffline(nullptr, 4096);
  const std::uint32_t half = SoundChannelGetLevel(music);
  EXPECT_NEAR(half & 0xFFFF, (full & 0xFFFF) / 2.0, 2.0);
  EXPECT_NEAR(half >> 16, (full >> 16) / 2.0, 2.0);

  // 64 is the top of the range. A value above it and an unknown attribute are both refused, and
  // the volume stays at 32.
  EXPECT_FALSE(SoundMusicSetAttribute(music, kSoundAttribGlobalVolume, 65));
  EXPECT_FALSE(SoundMusicSetAttribute(music, kSoundAttribGlobalVolume + 1, 10));
  EXPECT_EQ(SoundMusicGetAttribute(music, kSoundAttribGlobalVolume), 32u);

  ASSERT_TRUE(SoundMusicSetAttribute(music, kSoundAttribGlobalVolume, 0));
  EXPECT_EQ(SoundMusicGetAttribute(music, kSoundAttribGlobalVolume), 0u);
  // Filled with ones so that silence has to be written. It is expected from the first frame on:
  // the volume takes effect at once, without a fade, and muting does not end the module.
  std::vector<std::int16_t> out(2 * 4096, 1);
  SoundRenderOffline(out.data(), 4096);
  EXPECT_EQ(out, std::vector<std::int16_t>(2 * 4096, 0));
  EXPECT_EQ(SoundChannelGetLevel(music), 0u);
  EXPECT_EQ(SoundChannelIsActive(music), kSoundPlaying);
}

TEST(SoundModule, StopHoldsTheRowAndRestartGoesBackToTheTop) {
  SoundSession session(true);
  const SoundHandle music = LoadFixture(kSoundMusicRamps);
  SoundChannelPlay(music, true);
  SoundRenderOffline(nullptr, 5 * kRowFrames + 100);
  ASSERT_TRUE(SoundChannelStop(music));
  // Time passes for the output but not for the stopped module, which stays in row 5.
  SoundRenderOffline(nullptr, 3 * kRowFrames);
  EXPECT_EQ(Row(music), 5u);
  EXPECT_EQ(SoundChannelIsActive(music), kSoundInactive);
  SoundChannelPlay(music, true);
  // Had it resumed instead of restarting, this would land in row 6.
  SoundRenderOffline(nullptr, kRowFrames + 100);
  EXPECT_EQ(Row(music), 1u);
}

}  // namespace
