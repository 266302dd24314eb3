/*
 * Draws the greetings scene at chosen music times, from 512 to 736 sixteenths, and checks the
 * recorded OpenGL calls. A sharp title picture cross-fades into a dimmed, blurred one, and in
 * front of it a line animation flies in, plays, stays and flies off again, drawn in four layers
 * per frame. The helpers turn the recording into backdrop quads, and the jitter's stale flags into
 * the number of the frame drawn. The animation and the kept backdrop carry state from one draw to
 * the next, so tests reset them where a case must stand alone.
 */
#include "scenes/greetings_scene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "assets/show_assets.h"
#include "render/music_time.h"
#include "render/static_backdrop.h"
#include "tests/support/recording_gl.h"
#include "tests/support/stroke_fixture.h"

namespace {

constexpr double Q = kSixteenth;
constexpr std::uint32_t kSharp = 21, kBlurred = 22;

// The calls of the title backdrop: each quad's texture with the colour and depth step before it
// (the copy kept of a still backdrop binds a texture of its own).
struct BackdropQuad {
  double texture;
  std::vector<double> colour;
  bool movedForward;
};

// Replays the calls in order and carries the latest colour along, since OpenGL keeps it until the
// next change. A forward step counts for the quads after it, which is why the sharp quad, drawn
// first, reports none.
std::vector<BackdropQuad> BackdropQuads() {
  std::vector<BackdropQuad> out;
  std::vector<double> colour;
  bool moved = false;
  for (const GlCall& c : recording_gl::Calls()) {
    if (c.Name == "glColor") colour = c.Args;
    if (c.Name == "glTranslate" && c.Args == std::vector<double>{0, 0, 1}) moved = true;
    if (c.Name == "glBindTexture" && (c[1] == kSharp || c[1] == kBlurred)) out.push_back({c[1], colour, moved});
  }
  return out;
}

// The single frame whose offsets were drawn: the first call with a time step marks every frame
// stale, and drawing a frame clears its flag.
int DrawnFrame() {
  const std::vector<bool>& stale = GreetingsAnim.Jitter.Stale;
  EXPECT_EQ(std::count(stale.begin(), stale.end(), false), 1);
  return static_cast<int>(std::find(stale.begin(), stale.end(), false) - stale.begin());
}

class Greetings : public ::testing::Test {
 protected:
  void SetUp() override {
    recording_gl::Clear();
    SharpTitleTexture = kSharp;
    BlurredTitleTexture = kBlurred;
    GreetingsAnim = OnePointPerFrameOfTheGreetings();
  }
  void TearDown() override { MusicTime = 0; }
  // Each frame as the scene's first: none of its backdrop is kept yet.
  void DrawAt(double t, double timeStep = 16) {
    recording_gl::Clear();
    ForgetBackdrop();
    MusicTime = t;
    SceneGreetings(timeStep);
  }
};

TEST_F(Greetings, SharpTitleCrossFadesIntoTheDimmedBlurredOne) {
  struct Case {
    double t;
    std::vector<BackdropQuad> quads;
  };
  const std::vector<double> opaque = {1, 1, 1, 1};
  // Between 528 and 534 the sharp picture's alpha falls from 1 to 0 while the blurred one's rises
  // from 0 to 0.85. At 531, halfway, they are 0.5 and 0.425. At 534 the sharp quad is no longer
  // drawn at all, so only one entry is left.
  const Case cases[] = {
      {Sixteenths(512), {{kSharp, opaque, false}}},
      {std::nextafter(Sixteenths(528), 0.0), {{kSharp, opaque, false}}},
      {Sixteenths(528), {{kSharp, opaque, false}, {kBlurred, {0.7f, 0.7f, 0.7f, 0}, true}}},
      {Sixteenths(531), {{kSharp, {1, 1, 1, 0.5f}, false}, {kBlurred, {0.7f, 0.7f, 0.7f, 0.425f}, true}}},
      {Sixteenths(534), {{kBlurred, {0.7f, 0.7f, 0.7f, 0.85f}, true}}},
      {Sixteenths(735), {{kBlurred, {0.7f, 0.7f, 0.7f, 0.85f}, true}}},
  };
  for (const Case& c : cases) {
    DrawAt(c.t);
    const std::vector<BackdropQuad> quads = BackdropQuads();
    ASSERT_EQ(quads.size(), c.quads.size()) << c.t / Q;
    for (std::size_t i = 0; i < quads.size(); ++i) {
      EXPECT_EQ(quads[i].texture, c.quads[i].texture) << c.t / Q;
      ASSERT_EQ(quads[i].colour.size(), 4u);
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(quads[i].colour[k], c.quads[i].colour[k], 1e-6) << c.t / Q;
      EXPECT_EQ(quads[i].movedForward, c.quads[i].movedForward) << c.t / Q;
    }
  }
  EXPECT_EQ(recording_gl::CallsNamed("glTranslate")[0].Args, (std::vector<double>{0, 0, -51}));
  EXPECT_EQ(recording_gl::Count("glClearColor"), 0u) << "the pole scene's dark blue stays";
}

TEST_F(Greetings, TextFliesInSlowingStaysThenFliesAwaySpeedingUp) {
  struct Case {
    double t;
    double z;
  };
  // Flying in, the text covers 100 units with the square of the time: z = -105 + 100p² with p =
  // (time - 532) / 4, so 533 gives -98.75 and 535 gives -48.75. Flying off, z = -5 - 100q² with q
  // = (time - 730) / 6, and at 733 that is -30.
  const Case cases[] = {
      {Sixteenths(532), -105},   {Sixteenths(533), -98.75}, {Sixteenths(534), -80},
      {Sixteenths(535), -48.75}, {Sixteenths(536), -5},     {Sixteenths(650), -5},
      {Sixteenths(730), -5},     {Sixteenths(733), -30},    {Sixteenths(736), -105},
  };
  for (const Case& c : cases) {
    DrawAt(c.t);
    // The first glPopMatrix ends the backdrop, so the search starts there. The text's move must
    // directly follow a fresh identity matrix, or the backdrop's own translation would add to its
    // depth.
    const std::size_t end = recording_gl::Find("glPopMatrix");
    const std::size_t load = recording_gl::Find("glLoadIdentity", end);
    const std::size_t move = recording_gl::Find("glTranslate", end);
    ASSERT_EQ(move, load + 1) << c.t / Q;
    const GlCall& translate = recording_gl::Calls()[move];
    EXPECT_EQ(translate[0], 0);
    EXPECT_NEAR(translate[2], c.z, 1e-4) << c.t / Q;
  }
}

TEST_F(Greetings, NoTextUntilJustAfterItsStart) {
  // At exactly 532 the cross-fade is still running, so both quads are drawn, four vertices each,
  // and a line layer would add to that count.
  DrawAt(Sixteenths(532));
  EXPECT_EQ(recording_gl::Count("glLineWidth"), 0u);
  EXPECT_EQ(recording_gl::Count("glVertex"), 8u) << "the two backdrop quads only";
  EXPECT_EQ(recording_gl::Names().back(), "glFlush");
}

TEST_F(Greetings, FrameIndexRunsOverOneHundredFiftySixteenthsAndStops) {
  struct Case {
    double t;
    int frame;
  };
  // The frame is the whole part of (time - 532) / 150 * 1024. At 607.1 that is 512.68, so frame
  // 512. At 682 the formula reaches 1024, one past the end, and the last frame, 1023, is held from
  // then on.
  const Case cases[] = {
      {std::nextafter(Sixteenths(532), 1e9), 0},
      {Sixteenths(532) + Sixteenths(150) / 1024 * 1.5, 1},
      {607.1 * Q, 512},
      {std::nextafter(Sixteenths(682), 0.0), 1023},
      {Sixteenths(682), 1023},
      {std::nextafter(Sixteenths(736), 0.0), 1023},
  };
  for (const Case& c : cases) {
    // Loaded anew for each case, because the stale flags left by the previous draw would otherwise
    // take part in finding the drawn frame.
    GreetingsAnim = OnePointPerFrameOfTheGreetings();
    DrawAt(c.t);
    EXPECT_EQ(DrawnFrame(), c.frame) << c.t / Q;
  }
}

TEST_F(Greetings, FourLayersOfTheSameFrameOnlyTheFirstAdvancesTheJitterOnlyTheLastCastsRays) {
  DrawAt(Sixteenths(600), 16);

  std::vector<double> widths;
  for (const GlCall& c : recording_gl::CallsNamed("glLineWidth")) widths.push_back(c[0]);
  EXPECT_EQ(widths, (std::vector<double>{1.3f, 0.9f, 0.8f, 0.7f}));

  // Each line strip with the colour set before it and its vertices.
  std::vector<double> lineAlphas;
  std::vector<std::vector<double>> lineVertices;
  int pointPrimitives = 0;
  // -1 cannot come from the scene's colours, so a strip drawn before any glColor would stand out
  // in the list of alphas.
  double lastColourAlpha = -1;
  GLenum primitive = 0;
  for (const GlCall& c : recording_gl::Calls()) {
    if (c.Name == "glColor") lastColourAlpha = c[3];
    // Has to come before the tests below, which for a glBegin rely on the primitive that this same
    // call opens.
    if (c.Name == "glBegin") primitive = static_cast<GLenum>(c[0]);
    if (c.Name == "glBegin" && primitive == GL_LINE_STRIP) lineAlphas.push_back(lastColourAlpha);
    if (c.Name == "glVertex" && primitive == GL_LINE_STRIP) lineVertices.push_back(c.Args);
    if (c.Name == "glBegin" && primitive == GL_POINTS) {
      ++pointPrimitives;
      EXPECT_EQ(lineAlphas.size(), 3u) << "rays come with the last layer, before its lines";
    }
  }
  EXPECT_EQ(lineAlphas, (std::vector<double>{1.0, 0.6, 0.4, 0.05}));
  EXPECT_EQ(pointPrimitives, 1) << "one ray for the frame's one point";
  // The same offsets in every layer.
  ASSERT_EQ(lineVertices.size(), 4u);
  // Equal vertices show that the later layers reuse the first one's jitter; if a later layer moved
  // the points again, the copies would drift apart.
  for (const std::vector<double>& v : lineVertices) EXPECT_EQ(v, lineVertices[0]);

  // Only layer 1 passes the step: the countdown is loaded with 5 and then left alone.
  EXPECT_EQ(GreetingsAnim.Jitter.Countdown, 5);
  EXPECT_EQ(recording_gl::Names().back(), "glFlush");
}

}  // namespace
