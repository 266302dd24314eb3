/*
 * Checks that the door animation follows the creak sound's position. One test feeds CreakFrame
 * positions around each fifth of a length. The other plays a silent sound through the offline
 * mixer, advances it by exact amounts, draws the scene into the recording OpenGL and compares the
 * strip drawn with the expected door frame. Its sound and animation go into the globals the scene
 * reads, and are reset at the end.
 */
#include "scenes/creak_scene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assets/show_assets.h"
#include "audio/sound.h"
#include "tests/support/recording_gl.h"
#include "tests/unit/early_scenes_fixture.h"

namespace {

TEST(CreakFrame, OneFramePerFifthOfTheSound) {
  constexpr double L = 1199520;  // bytes of 6.8 s of 16-bit stereo at 44100 Hz
  struct Case {
    double Position, Length;
    int Frame;
  };
  // Four bytes are one stereo sample frame, so L / 5 - 4 and L / 5 + 4 are the nearest real
  // positions on either side of a boundary. L / 5 is exactly 239904, so the boundary cases carry
  // no rounding.
  const Case cases[] = {
      {0, L, 0},
      {L / 5 - 4, L, 0},
      {L / 5, L, 1},
      {L / 5 + 4, L, 1},
      {2 * L / 5 - 4, L, 1},
      {2 * L / 5, L, 2},
      {2 * L / 5 + 4, L, 2},
      {3 * L / 5 - 4, L, 2},
      {3 * L / 5, L, 3},
      {3 * L / 5 + 4, L, 3},
      {4 * L / 5 - 4, L, 3},
      {4 * L / 5, L, 4},
      {4 * L / 5 + 4, L, 4},
      {L - 4, L, 4},
      {L, L, 0},  // the end wraps to the closed door, never frame 5
      {0, 0, 0},  // an empty sound gives no ratio: the door stays closed
      {400, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Position << " of " << c.Length);
    EXPECT_EQ(CreakFrame(c.Position, c.Length), c.Frame);
  }
}

// 16-bit stereo PCM at 44100 Hz, silent.
std::vector<std::uint8_t> SilentWav(std::uint32_t frames) {
  // Two channels of two bytes each: 5000 frames make 20000 bytes of data.
  const std::uint32_t dataBytes = frames * 4;
  std::vector<std::uint8_t> wav;
  // Copies exactly four characters without the terminator, which is why "fmt " needs its trailing
  // blank.
  auto text = [&](const char* s) { wav.insert(wav.end(), s, s + 4); };
  // WAV numbers are little-endian, so the lowest byte goes first.
  auto u32 = [&](std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) wav.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  auto u16 = [&](std::uint16_t v) { wav.insert(wav.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); };
  text("RIFF");
  // The RIFF size leaves out its own tag and size field: of the 44 header bytes, 36 count.
  u32(36 + dataBytes);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(2);
  u32(44100);
  u32(44100 * 4);
  u16(4);
  u16(16);
  text("data");
  u32(dataBytes);
  wav.resize(wav.size() + dataBytes, 0);
  return wav;
}

TEST(SceneCreak, DrawsTheDoorFrameOfTheSoundsPositionInOpaqueWhiteWithoutRays) {
  ASSERT_TRUE(SoundInitOffline());
  const std::vector<std::uint8_t> wav = SilentWav(5000);
  CreakSound = SoundStreamCreate(wav.data(), static_cast<std::uint32_t>(wav.size()), 0);
  ASSERT_NE(CreakSound, 0u);
  ASSERT_EQ(SoundChannelGetLength(CreakSound), 20000u);
  DoorAnim = early_scenes::OnePointPerFrame(5);
  SoundChannelPlay(CreakSound, false);

  struct Step {
    std::uint32_t Frames;  // sound frames to play before drawing
    int DoorFrame;
  };
  // The counts add up to positions 0, 999, 1000, 3100, 4999 and 5000. A fifth of the sound is 1000
  // frames, so 999 still shows frame 0 and 1000 shows frame 1; the last step reaches the end and
  // is back at the closed door.
  const Step steps[] = {{0, 0}, {999, 0}, {1, 1}, {2100, 3}, {1899, 4}, {1, 0}};
  for (const Step& s : steps) {
    SoundRenderOffline(nullptr, s.Frames);
    SCOPED_TRACE(SoundChannelGetPosition(CreakSound));
    // Emptied for each step, so the checks after the loop see only the last frame drawn.
    recording_gl::Clear();
    SceneCreak(16);
    const std::vector<early_scenes::DrawnStrip> strips = early_scenes::DrawnStrips();
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].Frame, s.DoorFrame);
    EXPECT_EQ(strips[0].Alpha, 1);
    EXPECT_EQ(recording_gl::Count("glBegin"), 1u) << "no rays";
  }

  const std::vector<std::string> names = recording_gl::Names();
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(names[0], "glClear");
  EXPECT_EQ(recording_gl::Calls()[0][0], GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  EXPECT_EQ(names[1], "glLoadIdentity");
  EXPECT_EQ(recording_gl::Calls()[2].Name, "glTranslate");
  EXPECT_EQ(recording_gl::Calls()[2].Args, (std::vector<double>{0, 0, -5}));
  EXPECT_EQ(names.back(), "glFlush");
  // The counts are unsigned, so a sum of zero means that none of the three was called.
  EXPECT_EQ(recording_gl::Count("glClearColor") + recording_gl::Count("glLineWidth") + recording_gl::Count("glEnable"),
            0u)
      << "the scene keeps the black, the line width and the texturing it finds";

  SoundFree();
  CreakSound = 0;
  DoorAnim = PunktRita{};
}

}  // namespace
