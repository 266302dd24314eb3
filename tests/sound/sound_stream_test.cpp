// Streams in offline mode, where positions are exact: lengths, mixing, restart and resume, levels.
#include <gtest/gtest.h>

#include <vector>

#include "audio/sound.h"
#include "tests/sound/sound_fixtures.h"

namespace {

// Distinct values on both sides so a shifted or swapped frame shows.
std::vector<std::int16_t> Ramp(std::uint32_t frames) {
  std::vector<std::int16_t> samples;
  for (std::uint32_t i = 0; i < frames; ++i) {
    // Left climbs by 7 and right falls by 13 a frame: (-15000, 14000), then (-14993, 13987). Left
    // repeats only after 30011 frames, more than any test here uses, so a slice matches at one
    // place only. Both sides stay within 16 bits.
    samples.push_back(static_cast<std::int16_t>(i * 7 % 30011 - 15000));
    samples.push_back(static_cast<std::int16_t>(-(static_cast<int>(i * 13 % 29989)) + 14000));
  }
  return samples;
}

std::vector<std::int16_t> Render(std::uint32_t frames) {
  std::vector<std::int16_t> out(2 * std::size_t{frames});
  SoundRenderOffline(out.data(), frames);
  return out;
}

// Offsets and counts are in frames, two values each, and the range must lie inside `samples`.
std::vector<std::int16_t> Slice(const std::vector<std::int16_t>& samples, std::uint32_t from, std::uint32_t frames) {
  return {samples.begin() + 2 * from, samples.begin() + 2 * (from + frames)};
}

// Renders until the channel goes quiet; returns the frames rendered while it was active.
std::uint64_t FramesUntilInactive(SoundHandle channel, std::uint64_t limit) {
  // One frame per step makes the count exact. A channel already quiet gives 0, and one that does
  // not end gives `limit`, so callers pick a limit well above the count they expect.
  std::uint64_t frames = 0;
  while (SoundChannelIsActive(channel) == kSoundPlaying && frames < limit) {
    SoundRenderOffline(nullptr, 1);
    ++frames;
  }
  return frames;
}

struct WavCase {
  std::uint32_t rate;
  std::uint16_t channels;
  std::uint16_t bits;
};

TEST(SoundStream, WavLengthCountsFramesAtItsOwnRateAndPlaysToIt) {
  for (const WavCase c : {WavCase{8000, 1, 16}, WavCase{44100, 2, 16}, WavCase{22050, 1, 8}, WavCase{11025, 2, 8}}) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " ch, " << c.bits << " bit");
    SoundSession session(true);
    // The extra 3 frames keep the length off round numbers: 8000 Hz gives 1603 frames, a length of
    // 6412 bytes whatever the file's channels and bits.
    const std::uint32_t frames = c.rate / 5 + 3;
    const Bytes wav = MakeWav(c.rate, c.channels, c.bits, SquareWave(frames, c.channels, 40, 12000));
    const SoundHandle stream = SoundStreamCreate(wav.data(), static_cast<std::uint32_t>(wav.size()), 0);
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(SoundChannelGetLength(stream), std::uint64_t{frames} * 4);
    EXPECT_DOUBLE_EQ(SoundChannelBytes2Seconds(stream, SoundChannelGetLength(stream)),
                     static_cast<double>(frames) / c.rate);

    ASSERT_TRUE(SoundChannelPlay(stream, false));
    // A tenth of a second of output moves the stream by a tenth of its own rate: 800 frames at
    // 8000 Hz. At 11025 Hz the exact place is 1102.5, and the half frame is dropped.
    SoundRenderOffline(nullptr, 44100 / 10);
    EXPECT_EQ(SoundChannelGetPosition(stream), std::uint64_t{c.rate} / 10 * 4);
    // It plays for as long as its samples last at the output rate, to the frame.
    const double outputFrames = static_cast<double>(frames) * 44100 / c.rate;
    // Goes to about 50 frames before the end so that only the rest is stepped singly. At 8000 Hz
    // the stream lasts 8836.5 output frames; 4410 + 4376 are rendered and 50.5 remain, hence the
    // tolerance of one frame.
    SoundRenderOffline(nullptr, static_cast<std::uint32_t>(outputFrames) - 44100 / 10 - 50);
    EXPECT_NEAR(static_cast<double>(FramesUntilInactive(stream, 1000)), 50.0, 1.0);
    EXPECT_EQ(SoundChannelGetPosition(stream), SoundChannelGetLength(stream));
  }
}

TEST(SoundStream, WavWithoutSamplesEndsAtOnce) {
  SoundSession session(true);
  const Bytes wav = MakeWav(8000, 1, 16, {});
  const SoundHandle stream = SoundStreamCreate(wav.data(), static_cast<std::uint32_t>(wav.size()), 0);
  // No samples is a valid file, unlike damaged bytes: there is a handle, and playing it succeeds.
  ASSERT_NE(stream, 0u);
  EXPECT_EQ(SoundChannelGetLength(stream), 0u);
  ASSERT_TRUE(SoundChannelPlay(stream, false));
  EXPECT_EQ(Render(300), std::vector<std::int16_t>(600, 0));
  EXPECT_EQ(SoundChannelIsActive(stream), kSoundInactive);
  EXPECT_EQ(SoundChannelGetPosition(stream), 0u);
}

TEST(SoundStream, Mp3FromLameDecodesGaplessToTheInputSampleCount) {
  // 22173 is no multiple of the 1152 samples in an MP3 frame, so a decoder that kept the encoder's
  // delay or padding would report a longer stream.
  constexpr std::uint32_t kFrames = 44100 / 2 + 123;
  const Bytes mp3 = EncodeMp3WithLame(MakeWav(44100, 2, 16, SquareWave(kFrames, 2, 100, 9000)));
  SoundSession session(true);
  // The LAME tag gives the exact length even without the scan.
  for (const std::uint32_t flags : {0u, kSoundStreamPrescan}) {
    const SoundHandle stream = SoundStreamCreate(mp3.data(), static_cast<std::uint32_t>(mp3.size()), flags);
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(SoundChannelGetLength(stream), std::uint64_t{kFrames} * 4) << flags;
  }
  const SoundHandle stream = SoundStreamCreate(mp3.data(), static_cast<std::uint32_t>(mp3.size()), kSoundStreamPrescan);
  ASSERT_TRUE(SoundChannelPlay(stream, true));
  SoundRenderOffline(nullptr, kFrames - 300);
  // The stream runs at the output rate, so no rounding is allowed for here.
  EXPECT_EQ(FramesUntilInactive(stream, 1000), 300u);
  EXPECT_EQ(SoundChannelGetPosition(stream), std::uint64_t{kFrames} * 4);
}

// A build that cut the main music short must still let its clock reach the show's end: bytes
// that stop before the length their LAME tag promises play silence up to that length.
TEST(SoundStream, Mp3CutShortOfItsTagPlaysSilenceToThePromisedLength) {
  constexpr std::uint32_t kFrames = 44100 / 2 + 123;
  const Bytes whole = EncodeMp3WithLame(MakeWav(44100, 2, 16, SquareWave(kFrames, 2, 100, 9000)));
  // The tag sits in the first MP3 frame and survives the cut. At a constant bit rate, half the
  // bytes hold about half the sound, roughly 11000 frames.
  const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
  SoundSession session(true);
  for (const std::uint32_t flags : {kSoundStreamPrescan, 0u}) {
    SCOPED_TRACE(flags);
    const SoundHandle stream = SoundStreamCreate(cut.data(), static_cast<std::uint32_t>(cut.size()), flags);
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(SoundChannelGetLength(stream), std::uint64_t{kFrames} * 4);
    ASSERT_TRUE(SoundChannelPlay(stream, true));
    // Reaches far past the cut. The first slice, from frame 2771, lies in the sound that is left
    // and the second, from frame 16629, well behind it; the stream must still count as playing.
    const std::vector<std::int16_t> heard = Render(kFrames - 300);
    EXPECT_EQ(SoundChannelIsActive(stream), kSoundPlaying);
    EXPECT_NE(Slice(heard, kFrames / 8, 100), std::vector<std::int16_t>(200, 0)) << "the bytes present are heard";
    EXPECT_EQ(Slice(heard, kFrames * 3 / 4, 100), std::vector<std::int16_t>(200, 0)) << "silence after them";
    EXPECT_EQ(FramesUntilInactive(stream, 1000), 300u);
    EXPECT_EQ(SoundChannelGetPosition(stream), std::uint64_t{kFrames} * 4);
    SoundStreamFree(stream);
  }
}

TEST(SoundStream, OfflineMixIsTheSamplesAndAdvancesExactly) {
  SoundSession session(true);
  const std::vector<std::int16_t> samples = Ramp(20000);
  const Bytes wav = MakeWav(44100, 2, 16, samples);
  const SoundHandle stream = SoundStreamCreate(wav.data(), static_cast<std::uint32_t>(wav.size()), 0);
  ASSERT_TRUE(SoundChannelPlay(stream, false));
  // Exact equality holds because the file already has the output's rate and layout and is the only
  // channel playing: nothing is resampled, scaled or added.
  EXPECT_EQ(Render(1000), Slice(samples, 0, 1000));
  EXPECT_EQ(SoundChannelGetPosition(stream), 1000u * 4);
  // A different block size, starting where the last one stopped, shows that splitting the output
  // drops or repeats no frame.
  EXPECT_EQ(Render(3333), Slice(samples, 1000, 3333));
  EXPECT_EQ(SoundChannelGetPosition(stream), 4333u * 4);
  // Past the end the rest of the output is silence.
  const std::vector<std::int16_t> tail = Render(16000);
  // 4333 frames are gone, so 15667 of the 20000 are left and the last 333 of this block are
  // silent.
  EXPECT_EQ(Slice(tail, 0, 15667), Slice(samples, 4333, 15667));
  EXPECT_EQ(Slice(tail, 15667, 333), std::vector<std::int16_t>(666, 0));
}

TEST(SoundStream, RestartBeginsAgainAndResumeContinues) {
  SoundSession session(true);
  const std::vector<std::int16_t> samples = Ramp(6000);
  const Bytes wav = MakeWav(44100, 2, 16, samples);
  const SoundHandle stream = SoundStreamCreate(wav.data(), static_cast<std::uint32_t>(wav.size()), 0);
  EXPECT_EQ(SoundChannelGetPosition(stream), 0u);

  ASSERT_TRUE(SoundChannelPlay(stream, false));  // never played: from the start
  EXPECT_EQ(Render(1000), Slice(samples, 0, 1000));
  ASSERT_TRUE(SoundChannelStop(stream));
  EXPECT_EQ(SoundChannelIsActive(stream), kSoundInactive);
  // A stopped channel adds nothing to the mix, and its position waits at frame 1000 for the resume
  // below.
  EXPECT_EQ(Render(500), std::vector<std::int16_t>(1000, 0));
  EXPECT_EQ(SoundChannelGetPosition(stream), 1000u * 4);

  ASSERT_TRUE(SoundChannelPlay(stream, false));
  EXPECT_EQ(Render(200), Slice(samples, 1000, 200));
  EXPECT_EQ(SoundChannelGetPosition(stream), 1200u * 4);

  // The second argument decides: true goes back to frame 0, false goes on from the current
  // position.
  ASSERT_TRUE(SoundChannelPlay(stream, true));
  EXPECT_EQ(Render(100), Slice(samples, 0, 100));
  EXPECT_EQ(SoundChannelGetPosition(stream), 100u * 4);

  // At its end, resuming leaves it there; restarting plays it again.
  SoundRenderOffline(nullptr, 6000);
  ASSERT_EQ(SoundChannelIsActive(stream), kSoundInactive);
  // Returns true although nothing starts, so success from a resume does not mean the channel is
  // playing.
  ASSERT_TRUE(SoundChannelPlay(stream, false));
  EXPECT_EQ(SoundChannelIsActive(stream), kSoundInactive);
  EXPECT_EQ(SoundChannelGetPosition(stream), 6000u * 4);
  ASSERT_TRUE(SoundChannelPlay(stream, true));
  EXPECT_EQ(SoundChannelIsActive(stream), kSoundPlaying);
  EXPECT_EQ(Render(10), Slice(samples, 0, 10));
}

TEST(SoundStream, LevelIsThePeakOfTheLastTwentyMilliseconds) {
  SoundSession session(true);
  const Bytes loud = MakeWav(44100, 2, 16, SquareWave(44100, 2, 100, 32767));
  const Bytes quiet = MakeWav(44100, 2, 16, SquareWave(44100, 2, 100, 0));
  const SoundHandle square = SoundStreamCreate(loud.data(), static_cast<std::uint32_t>(loud.size()), 0);
  // Both streams play together, so a level taken from the mix instead of the single channel would
  // show here.
  const SoundHandle silence = SoundStreamCreate(quiet.data(), static_cast<std::uint32_t>(quiet.size()), 0);
  EXPECT_EQ(SoundChannelGetLevel(square), 0u);  // not playing
  SoundChannelPlay(square, false);
  SoundChannelPlay(silence, false);
  // Longer than the 882 frames of the 20 ms window, which itself spans several 100-frame periods
  // and so holds both the high and the low half of the wave.
  SoundRenderOffline(nullptr, 4096);
  EXPECT_EQ(SoundChannelGetLevel(silence), 0u);
  const std::uint32_t level = SoundChannelGetLevel(square);
  // The level runs on twice the sample scale, so a peak of 32767 comes close to 65535 on each
  // side.
  EXPECT_GE(level & 0xFFFF, 65000u);
  EXPECT_GE(level >> 16, 65000u);
  SoundChannelStop(square);
  // Stopping clears the level at once, with no render in between.
  EXPECT_EQ(SoundChannelGetLevel(square), 0u);
}

TEST(SoundStream, OneSidedSoundShowsOnItsSideOnly) {
  SoundSession session(true);
  std::vector<std::int16_t> samples = SquareWave(8820, 2, 100, 16384);
  // Odd indices are the right side of the interleaved frames.
  for (std::size_t i = 1; i < samples.size(); i += 2) samples[i] = 0;
  const Bytes wav = MakeWav(44100, 2, 16, samples);
  const SoundHandle stream = SoundStreamCreate(wav.data(), static_cast<std::uint32_t>(wav.size()), 0);
  SoundChannelPlay(stream, false);
  SoundRenderOffline(nullptr, 2048);
  const std::uint32_t level = SoundChannelGetLevel(stream);
  // Half of full scale on the left: 16384 doubles to 32768, and the 2 allows for rounding.
  EXPECT_NEAR(level & 0xFFFF, 32768, 2);
  EXPECT_EQ(level >> 16, 0u);
}

}  // namespace
