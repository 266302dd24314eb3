// The pole, greetings and credits scenes drawn with real OpenGL and the show's own pictures and
// line animations. With TROV_FRAME_DIR set, frames of each scene are written there as PNG.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "assets/show_assets.h"
#include "audio/sound.h"
#include "render/music_time.h"
#include "render/static_backdrop.h"
#include "render/vector_math.h"
#include "scenes/credits_scene.h"
#include "scenes/greetings_scene.h"
#include "scenes/pole_drawing.h"
#include "tests/support/loaded_show_test.h"

namespace {

constexpr double Q = kSixteenth;
constexpr std::uint32_t kSamplesPerFrame = 735;  // 44100 / 60

double NextAbove(double t) { return std::nextafter(t, std::numeric_limits<double>::infinity()); }
double NextBelow(double t) { return std::nextafter(t, -std::numeric_limits<double>::infinity()); }

class LateScenesRender : public LoadedShowTest {
 protected:
  void SetUp() override {
    LoadedShowTest::SetUp();
    if (HasFatalFailure()) return;
    // What the pole scene leaves for the later ones.
    glClearColor(0, 0.22f, 0.38f, 1);
    glPointSize(2);
  }

  // The pixels inside a viewport (x, y from the bottom left, width, height).
  static std::vector<Rgba> InViewport(const std::vector<Rgba>& pixels, const GLint (&viewport)[4]) {
    std::vector<Rgba> inside;
    const int top = gl_->Height() - viewport[1] - viewport[3];
    for (int y = top; y < top + viewport[3]; ++y)
      for (int x = viewport[0]; x < viewport[0] + viewport[2]; ++x) inside.push_back(gl_->Pixel(pixels, x, y));
    return inside;
  }
};

// The mean of the brightest colour channel over all pixels.
double MeanBrightness(const std::vector<Rgba>& pixels) {
  double sum = 0;
  for (const Rgba& p : pixels) sum += std::max({p.R, p.G, p.B});
  return sum / pixels.size();
}

bool SamePixels(const std::vector<Rgba>& a, const std::vector<Rgba>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](Rgba p, Rgba q) { return p.R == q.R && p.G == q.G && p.B == q.B; });
}

int MaxChannel(const std::vector<Rgba>& pixels) {
  int most = 0;
  for (const Rgba& p : pixels) most = std::max({most, int(p.R), int(p.G), int(p.B)});
  return most;
}

void ExpectNear(Rgba p, int r, int g, int b, const char* where) {
  EXPECT_NEAR(p.R, r, 2) << where;
  EXPECT_NEAR(p.G, g, 2) << where;
  EXPECT_NEAR(p.B, b, 2) << where;
}

// The whole scene at 60 frames per second with the music playing, as the show runs it: the level
// of the music turns the balls.
TEST_F(LateScenesRender, PoleSceneOnDarkBlueWithBallsInAColumn) {
  for (PoleBall& ball : Balls) ball = {MakeVec3(50, 800, 0), MakeVec3(50, 800, 0), MakeVec3(0, 0, 0)};
  BoundsMin = MakeVec3(14, 14, -std::numeric_limits<double>::infinity());
  BoundsMax = MakeVec3(364, 814, std::numeric_limits<double>::infinity());
  BallSpin = SpiralPhase = 0;
  SoundChannelPlay(MainMusic, true);

  const double looks[] = {NextAbove(Sixteenths(160)),
                          Sixteenths(168),
                          Sixteenths(200),
                          Sixteenths(260),
                          Sixteenths(330),
                          Sixteenths(420),
                          Sixteenths(511)};
  constexpr std::size_t kColumnFormed = 2;  // before the spiral has grown
  std::vector<Rgba> columnFormed;
  std::size_t next = 0;
  while (next < std::size(looks)) {
    SoundRenderOffline(nullptr, kSamplesPerFrame);
    const double musicMs = SoundChannelBytes2Seconds(MainMusic, SoundChannelGetPosition(MainMusic)) * 1000;
    if (musicMs < looks[0]) continue;
    MusicTime = musicMs;
    UpdateStrokeWobble();
    ScenePoleUpdate(kFrameStep);
    if (musicMs < looks[next]) continue;
    ScenePoleDraw();
    if (next == kColumnFormed) columnFormed = gl_->ReadPixels();
    SaveFrameIfAsked("pole_" + std::to_string(static_cast<int>(looks[next] / Q)));
    ++next;
  }
  // Between the balls and the logo strip: the dark blue of the clear colour.
  int darkBlue = 0;
  for (int y = 0; y < 600; ++y) {
    const Rgba p = gl_->Pixel(columnFormed, 125, y);
    darkBlue += p.R == 0 && std::abs(p.G - 56) <= 1 && std::abs(p.B - 97) <= 1;
  }
  EXPECT_GT(darkBlue, 500);
  // The balls hang in a column at x = 50 (one of them swings out on its beat).
  int lightInColumn = 0;
  for (int y = 0; y < 600; ++y) lightInColumn += gl_->Pixel(columnFormed, 50, y).R > 60;
  EXPECT_GT(lightInColumn, 250);
  EXPECT_GT(BallSpin, 100) << "the music's loudness turns the balls";
  SoundChannelStop(MainMusic);
}

TEST_F(LateScenesRender, GreetingsBeforeTheCrossFadeHideTheClearColour) {
  for (double t : {NextAbove(Sixteenths(512)), Sixteenths(520), NextBelow(Sixteenths(528))}) {
    glClearColor(0, 0.22f, 0.38f, 1);
    DrawMusicFrame(t, SceneGreetings);
    const std::vector<Rgba> onBlue = gl_->ReadPixels();
    glClearColor(1, 0, 0, 1);
    DrawMusicFrame(t, SceneGreetings);
    const std::vector<Rgba> onRed = gl_->ReadPixels();
    EXPECT_TRUE(SamePixels(onBlue, onRed)) << "the opaque title covers every pixel at t/Q = " << t / Q;
    EXPECT_GT(MeanBrightness(onBlue), 10) << "the title is there";
  }
  glClearColor(0, 0.22f, 0.38f, 1);
  SaveFrameIfAsked("greetings_520");
}

TEST_F(LateScenesRender, GreetingsBackdropLetsAFifthOfTheDarkBlueThrough) {
  DrawMusicFrame(Sixteenths(534), SceneGreetings);  // the text is still far away
  const std::vector<Rgba> pixels = gl_->ReadPixels();
  // The title's corner is black: what shows there is 0.15 of the clear colour.
  ExpectNear(gl_->Pixel(pixels, 2, 2), 0, 8, 15, "corner");
}

TEST_F(LateScenesRender, GreetingsAreWrittenInWhiteLinesOverTheBackdrop) {
  std::vector<double> brightness;
  for (double t : {Sixteenths(531), 534.5 * Q, Sixteenths(560), Sixteenths(620), Sixteenths(700), Sixteenths(733),
                   NextBelow(Sixteenths(736))}) {
    DrawMusicFrame(t, SceneGreetings);
    brightness.push_back(MeanBrightness(gl_->ReadPixels()));
    SaveFrameIfAsked("greetings_" + std::to_string(static_cast<int>(t / Q * 10)));
  }
  // More of the page is written as it goes on; at the end it has flown off, leaving the backdrop.
  EXPECT_LT(brightness[2], brightness[3]);
  EXPECT_LT(brightness[3], brightness[4]);
  EXPECT_GT(brightness[4], brightness[6] + 1);
}

TEST_F(LateScenesRender, CreditsAreWrittenAndTheLastFramesFadeToBlack) {
  std::vector<double> brightness;
  for (double t : {Sixteenths(738), Sixteenths(760), Sixteenths(800), Sixteenths(832), Sixteenths(856), Sixteenths(860),
                   Sixteenths(863), NextBelow(Sixteenths(864))}) {
    DrawMusicFrame(t, SceneCredits);
    const std::vector<Rgba> pixels = gl_->ReadPixels();
    brightness.push_back(MeanBrightness(pixels));
    SaveFrameIfAsked("credits_" + std::to_string(static_cast<int>(t / Q)));
  }
  EXPECT_LT(brightness[1], brightness[2]) << "more of the credits written";
  EXPECT_GT(brightness[4], brightness[5]);
  EXPECT_GT(brightness[5], brightness[6]);
  EXPECT_LE(MaxChannel(gl_->ReadPixels()), 1) << "black at the very end";
}

// The still backdrops are drawn once and then put back by a copy, which must give the very pixels
// a drawing gives, also in a viewport that does not start at the corner or fill a power of two.
TEST_F(LateScenesRender, AKeptBackdropIsPutBackPixelForPixel) {
  struct Case {
    const char* name;
    double t;
    std::function<void(double)> scene;
  };
  const Case cases[] = {
      {"pole", Sixteenths(300), [](double) { ScenePoleDraw(); }},
      {"sharp title", Sixteenths(520), SceneGreetings},
      {"blurred title", Sixteenths(534), SceneGreetings},
      {"credits", Sixteenths(736), SceneCredits},
  };
  const GLint viewports[][4] = {{0, 0, 800, 600}, {37, 21, 701, 555}};
  for (const auto& viewport : viewports) {
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " in a viewport " + std::to_string(viewport[2]) + " wide");
      ForgetBackdrop();
      glClearColor(0, 0.22f, 0.38f, 1);
      DrawMusicFrame(c.t, c.scene, 0);
      const std::vector<Rgba> drawn = InViewport(gl_->ReadPixels(), viewport);
      glClearColor(1, 0, 1, 1);  // whatever the last frame left
      glClear(GL_COLOR_BUFFER_BIT);
      glClearColor(0, 0.22f, 0.38f, 1);
      DrawMusicFrame(c.t, c.scene, 0);
      EXPECT_TRUE(SamePixels(drawn, InViewport(gl_->ReadPixels(), viewport)));
    }
  }
  glViewport(0, 0, 800, 600);
}

}  // namespace
