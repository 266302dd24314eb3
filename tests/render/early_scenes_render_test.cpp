// The creak, logo, door and figure scenes drawn with real OpenGL and the show's own pictures and
// line animations. With TROV_FRAME_DIR set, some frames are written there as PNG.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "assets/show_assets.h"
#include "audio/sound.h"
#include "render/music_time.h"
#include "render/vector_math.h"
#include "scenes/creak_scene.h"
#include "scenes/door_scene.h"
#include "scenes/figure_scene.h"
#include "scenes/logo_scene.h"
#include "tests/support/loaded_show_test.h"

namespace {

double NextAbove(double t) { return std::nextafter(t, std::numeric_limits<double>::infinity()); }
double NextBelow(double t) { return std::nextafter(t, -std::numeric_limits<double>::infinity()); }

class EarlyScenesRender : public LoadedShowTest {
 protected:
  void SetUp() override {
    LoadedShowTest::SetUp();
    if (HasFatalFailure()) return;
    // What an earlier test's scene may have changed, back as the show has it before these scenes.
    glClearColor(0, 0, 0, 1);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(1);
    glPointSize(1);
  }

  static void Logo(double) {
    SceneLogoUpdate();
    SceneLogoDraw();
  }
};

bool AllPixelsAre(const std::vector<Rgba>& pixels, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  for (const Rgba& p : pixels)
    if (p.R != r || p.G != g || p.B != b) return false;
  return true;
}

int ChannelDifference(Rgba a, Rgba b) {
  return std::max({std::abs(a.R - b.R), std::abs(a.G - b.G), std::abs(a.B - b.B)});
}

// Pixels that differ by more than `tolerance` in any colour channel.
int CountDifferentPixels(const std::vector<Rgba>& a, const std::vector<Rgba>& b, int tolerance) {
  int count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) count += ChannelDifference(a[i], b[i]) > tolerance;
  return count;
}

int CountNonBlackPixels(const std::vector<Rgba>& pixels) {
  int count = 0;
  for (const Rgba& p : pixels) count += p.R > 8 || p.G > 8 || p.B > 8;
  return count;
}

TEST_F(EarlyScenesRender, LogoSceneOpensOnPlainWhite) {
  LogoAlpha = GridAlpha = GridAngle = 0;  // as the loading sequence leaves them
  DrawMusicFrame(0, Logo);
  EXPECT_TRUE(AllPixelsAre(gl_->ReadPixels(), 255, 255, 255));
}

TEST_F(EarlyScenesRender, DoorSceneOpensOnPlainWhite) {
  for (double t : {Sixteenths(64), NextAbove(Sixteenths(64))}) {
    DrawMusicFrame(t, SceneDoor);
    EXPECT_TRUE(AllPixelsAre(gl_->ReadPixels(), 255, 255, 255)) << t;
  }
}

TEST_F(EarlyScenesRender, RippleBeginsWithTheFlatDoorTheIntroEndedOn) {
  DrawMusicFrame(NextBelow(Sixteenths(80)), SceneDoor);
  const std::vector<Rgba> introEnd = gl_->ReadPixels();
  DrawMusicFrame(Sixteenths(80), SceneDoor);
  const std::vector<Rgba> rippleStart = gl_->ReadPixels();
  EXPECT_EQ(gl_->Pixel(rippleStart, 0, 0).R, 0) << "the door stands on black";
  EXPECT_GT(CountNonBlackPixels(rippleStart), 800 * 600 / 2);
  // One quad against 300 strips: only rounding along edges may differ (none did on llvmpipe).
  const int different = CountDifferentPixels(introEnd, rippleStart, 8);
  RecordProperty("different_pixels", different);
  EXPECT_LT(different, 800);
}

TEST_F(EarlyScenesRender, FigureSceneOpensOnThePictureTheDoorSceneEndedOn) {
  // The pictures only: the line drawings on top are different animations.
  MusicTime = Sixteenths(112);  // the door scene's last moment
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawDoorSurface();
  DrawFigureOverDoor();
  const std::vector<Rgba> doorEnd = gl_->ReadPixels();
  SaveFrameIfAsked("door_end_picture");

  MusicTime = NextAbove(Sixteenths(112));
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawFigureFan();
  const std::vector<Rgba> figureStart = gl_->ReadPixels();
  SaveFrameIfAsked("figure_start_picture");

  EXPECT_GT(CountNonBlackPixels(figureStart), 1000) << "the figure is on screen";
  const int different = CountDifferentPixels(doorEnd, figureStart, 8);
  RecordProperty("different_pixels", different);
  EXPECT_LT(different, 800);
}

TEST_F(EarlyScenesRender, CreakSceneSwingsTheDoorInWhiteLinesOnBlack) {
  SoundChannelPlay(CreakSound, true);
  // Positions count the sound's own frames; the offline mix advances in output frames.
  const double seconds = SoundChannelBytes2Seconds(CreakSound, SoundChannelGetLength(CreakSound));
  std::vector<std::vector<Rgba>> frames;
  for (int fifth = 0; fifth < 5; ++fifth) {
    const double target = seconds * (2 * fifth + 1) / 10;  // the middle of each fifth
    const double now = SoundChannelBytes2Seconds(CreakSound, SoundChannelGetPosition(CreakSound));
    SoundRenderOffline(nullptr, static_cast<std::uint32_t>(std::lround((target - now) * 44100)));
    SceneCreak(kFrameStep);
    frames.push_back(gl_->ReadPixels());
    SaveFrameIfAsked("creak_" + std::to_string(fifth));
    const std::vector<Rgba>& f = frames.back();
    EXPECT_EQ(gl_->Pixel(f, 0, 0).R, 0);
    EXPECT_GT(CountNonBlackPixels(f), 500) << "lines in fifth " << fifth;
  }
  // The door moves: each fifth shows a different drawing from the last.
  for (int fifth = 1; fifth < 5; ++fifth)
    EXPECT_GT(CountDifferentPixels(frames[fifth - 1], frames[fifth], 64), 200) << fifth;
  SoundChannelStop(CreakSound);
}

}  // namespace
