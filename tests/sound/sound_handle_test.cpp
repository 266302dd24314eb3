// Calls on handles that name nothing fail harmlessly with their failure values.
#include <gtest/gtest.h>

#include <limits>

#include "audio/sound.h"
#include "tests/sound/sound_fixtures.h"

namespace {

constexpr std::uint32_t kAllBits32 = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kAllBits64 = std::numeric_limits<std::uint64_t>::max();

// Zero is a valid position, level or order, so the numeric reads report failure as all bits set
// and the conversion to seconds as -1. Activity has no such value: a dead handle looks the same as
// a stopped channel.
void ExpectEveryCallFails(SoundHandle handle) {
  SCOPED_TRACE(testing::Message() << "handle " << handle);
  EXPECT_FALSE(SoundChannelPlay(handle, true));
  EXPECT_FALSE(SoundChannelPlay(handle, false));
  EXPECT_FALSE(SoundChannelStop(handle));
  EXPECT_EQ(SoundChannelIsActive(handle), kSoundInactive);
  EXPECT_EQ(SoundChannelGetPosition(handle), kAllBits64);
  EXPECT_EQ(SoundChannelGetLength(handle), kAllBits64);
  EXPECT_EQ(SoundChannelBytes2Seconds(handle, 44100 * 4), -1.0);
  EXPECT_EQ(SoundChannelGetLevel(handle), kAllBits32);
  EXPECT_EQ(SoundMusicGetOrderPosition(handle), kAllBits32);
  EXPECT_EQ(SoundMusicGetAttribute(handle, kSoundAttribGlobalVolume), kAllBits32);
  EXPECT_FALSE(SoundMusicSetAttribute(handle, kSoundAttribGlobalVolume, 10));
  EXPECT_FALSE(SoundMusicFree(handle));
  EXPECT_FALSE(SoundStreamFree(handle));
}

TEST(SoundHandles, NoHandleAndFreedHandlesFail) {
  SoundSession session(true);
  const Bytes xm = MakeXm();
  const Bytes wav = MakeWav(8000, 1, 16, SquareWave(800, 1, 20, 1000));
  const SoundHandle music = SoundMusicLoad(xm.data(), static_cast<std::uint32_t>(xm.size()), 0, 0);
  const SoundHandle stream = SoundStreamCreate(wav.data(), static_cast<std::uint32_t>(wav.size()), 0);
  ASSERT_NE(music, 0u);
  ASSERT_NE(stream, 0u);
  // Both channels are playing and partly rendered when they are freed below, which is the harder
  // case for the mixer.
  SoundChannelPlay(music, true);
  SoundChannelPlay(stream, true);
  SoundRenderOffline(nullptr, 1000);

  // Each kind is freed only by its own call.
  EXPECT_FALSE(SoundStreamFree(music));
  EXPECT_FALSE(SoundMusicFree(stream));
  // The handle is alive but of the wrong kind. The refused calls must leave both channels in
  // place, or the two frees below would return false.
  EXPECT_EQ(SoundMusicGetOrderPosition(stream), kAllBits32);
  EXPECT_TRUE(SoundMusicFree(music));
  EXPECT_TRUE(SoundStreamFree(stream));

  // A new channel may take the freed slot; the old handle still names nothing.
  const SoundHandle again = SoundStreamCreate(wav.data(), static_cast<std::uint32_t>(wav.size()), 0);
  EXPECT_NE(again, stream);
  SoundRenderOffline(nullptr, 1000);
  for (const SoundHandle handle : {SoundHandle{0}, music, stream, SoundHandle{0x12345}}) {
    ExpectEveryCallFails(handle);
  }
  // Four bytes a frame although the WAV is 16-bit mono, since lengths count stereo 16-bit frames.
  // The failed calls on the old handles must not have touched this stream.
  EXPECT_EQ(SoundChannelGetLength(again), 800u * 4);
}

TEST(SoundHandles, BadBytesGiveNoHandle) {
  SoundSession session(true);
  Bytes truncatedWav = MakeWav(8000, 1, 16, SquareWave(800, 1, 20, 1000));
  // The format fields fill bytes 20 to 35, so ten of their sixteen bytes remain.
  truncatedWav.resize(30);  // cut inside the format chunk
  Bytes floatWav = MakeWav(8000, 1, 16, SquareWave(800, 1, 20, 1000));
  // The low byte of the format tag, behind the 12-byte RIFF head and the chunk's own 8 bytes.
  floatWav[20] = 3;  // IEEE float, which is not read
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // A WAV is converted whole when it is opened: its rate and length decide what that costs.
  const Case cases[] = {
      {"noise", Bytes(4000, 0x5A)},
      {"WAV cut inside its format", truncatedWav},
      {"float WAV", floatWav},
      {"WAV at 1 Hz", MakeWav(1, 1, 16, SquareWave(1000, 1, 20, 1000))},
      {"WAV at 999 Hz", MakeWav(999, 1, 16, SquareWave(100, 1, 20, 1000))},
      {"WAV at 384001 Hz", MakeWav(384001, 2, 16, SquareWave(1000, 2, 20, 1000))},
      {"WAV of more than an hour", MakeWav(1000, 1, 8, SquareWave(3600 * 1000 + 1, 1, 20, 1000))},
  };
  // The rates 999 and 384001 lie one step outside the accepted range, and the long file is one
  // frame over 3600 s. At 1000 Hz, mono and 8-bit, that takes only about 3.6 MB. Every case goes
  // to both loaders, so neither may take bytes the other refuses.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SoundStreamCreate(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()), 0), 0u);
    EXPECT_EQ(SoundMusicLoad(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()), 0, 0), 0u);
  }
  EXPECT_EQ(SoundStreamCreate(nullptr, 100, 0), 0u);
  EXPECT_EQ(SoundMusicLoad(nullptr, 100, 0, 0), 0u);

  // The ends of the range of rates still open.
  for (const std::uint32_t rate : {1000u, 384000u}) {
    const Bytes wav = MakeWav(rate, 1, 16, SquareWave(500, 1, 20, 1000));
    EXPECT_NE(SoundStreamCreate(wav.data(), static_cast<std::uint32_t>(wav.size()), 0), 0u) << rate;
  }
}

// Opens the layer by hand because the state before and after is what counts; it needs every
// earlier test to have closed its own.
TEST(SoundHandles, NothingWorksBeforeInitOrTwice) {
  const Bytes wav = MakeWav(8000, 1, 16, SquareWave(800, 1, 20, 1000));
  EXPECT_EQ(SoundStreamCreate(wav.data(), static_cast<std::uint32_t>(wav.size()), 0), 0u);
  EXPECT_FALSE(SoundStop());
  EXPECT_FALSE(SoundFree());
  // Preset to ones so that written silence shows; two stereo frames reach up to out[3].
  std::int16_t out[4] = {1, 1, 1, 1};
  SoundRenderOffline(out, 2);
  EXPECT_EQ(out[3], 0);
  ASSERT_TRUE(SoundInitOffline());
  // Either kind of second open is refused, and the SoundFree below still succeeds, so the refusals
  // leave the first layer open.
  EXPECT_FALSE(SoundInitOffline());
  EXPECT_FALSE(SoundInit(-1, 44100, 0, nullptr));
  EXPECT_TRUE(SoundFree());
}

TEST(SoundHandles, FreeingTheLayerInvalidatesEveryHandle) {
  const Bytes wav = MakeWav(8000, 1, 16, SquareWave(800, 1, 20, 1000));
  SoundHandle stream = 0;
  {
    // The inner scope closes this layer before the next session opens; with both alive the second
    // open would be refused.
    SoundSession session(true);
    stream = SoundStreamCreate(wav.data(), static_cast<std::uint32_t>(wav.size()), 0);
    SoundChannelPlay(stream, false);
    EXPECT_TRUE(SoundStop());
    EXPECT_EQ(SoundChannelIsActive(stream), kSoundInactive);
  }
  SoundSession session(true);
  // The new layer has created nothing yet, and a handle from the old one must not match anything
  // in it.
  ExpectEveryCallFails(stream);
}

}  // namespace
