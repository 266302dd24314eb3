/*
 * Draws single frames of the credits scene at chosen music times into the recording OpenGL and
 * checks what was drawn. The fixture supplies a known animation and texture name, and DrawAt sets
 * the music time, which the scene reads as a global, before drawing. Layers then splits the
 * recorded calls into line layers for counting strokes and ray dots. The tests cover the growing
 * point limit, the layer styles, the jitter speed, the backdrop's fade and the text's movement,
 * mostly just around the times where behaviour changes.
 */
#include "scenes/credits_scene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "assets/show_assets.h"
#include "render/music_time.h"
#include "render/static_backdrop.h"
#include "tests/support/recording_gl.h"
#include "tests/support/stroke_fixture.h"

namespace {

// Scales fractional positions such as 736.1, and turns a time back into sixteenths for the failure
// messages.
constexpr double Q = kSixteenth;
constexpr std::uint32_t kBlurred = 22;

// One frame of 600 one-point strokes, so the number of strokes drawn is the point limit.
PunktRita SinglePointStrokes() {
  std::vector<std::int32_t> items;
  // A -2 ends a stroke. Wrapping at 256 keeps the points distinct and inside the canvas: number
  // 599 lands at (87, 2).
  for (std::int32_t i = 0; i < 600; ++i) items.insert(items.end(), {i % 256, i / 256, -2});
  // The last stroke ends its frame too, so its -2 becomes -1; the further -1 ends the animation.
  items.back() = -1;
  items.push_back(-1);
  return StrokeAnimation(256, 256, items);
}

// Per layer, in order: the line width set before it (each layer follows one glLineWidth), the
// colour of its lines, how many line strips and ray dots it drew.
struct Layer {
  double width;
  double alpha = -1;
  int strips = 0;
  int rayDots = 0;
};

std::vector<Layer> Layers() {
  std::vector<Layer> layers;
  GLenum primitive = 0;
  double alpha = -1;
  for (const GlCall& c : recording_gl::Calls()) {
    if (c.Name == "glLineWidth") layers.push_back({c[0]});
    // Whatever is drawn before the first glLineWidth, such as the backdrop, belongs to no layer.
    if (layers.empty()) continue;
    if (c.Name == "glColor") alpha = c[3];
    if (c.Name == "glBegin") primitive = static_cast<GLenum>(c[0]);
    // Only a layer's first strip sets its alpha; a layer without strips keeps -1, which no
    // expected value matches.
    if (c.Name == "glBegin" && primitive == GL_LINE_STRIP && layers.back().strips++ == 0) layers.back().alpha = alpha;
    if (c.Name == "glVertex" && primitive == GL_POINTS) ++layers.back().rayDots;
  }
  return layers;
}

class Credits : public ::testing::Test {
 protected:
  // The animation is rebuilt for each test, so jitter state changed by one test does not reach the
  // next.
  void SetUp() override {
    recording_gl::Clear();
    BlurredTitleTexture = kBlurred;
    CreditsAnim = SinglePointStrokes();
  }
  void TearDown() override { MusicTime = 0; }
  // Each frame as the scene's first: none of its backdrop is kept yet.
  void DrawAt(double t, double timeStep = 16) {
    recording_gl::Clear();
    ForgetBackdrop();
    MusicTime = t;
    SceneCredits(timeStep);
  }
};

TEST_F(Credits, PointLimitGrowsFromOneTo558AndStays) {
  struct Case {
    double t;
    int strokes;
  };
  // The values fit 558 * (n - 736) / 96 rounded down and kept within 1 to 558. At 784.1 that is
  // 558 * 48.1 / 96 = 279.58, so 279; at 736.1 it is 0.58, raised to 1. The nextafter case is the
  // last double before 832 and must still give 557.
  const Case cases[] = {
      {Sixteenths(736), 1},   {736.1 * Q, 1},         {784.1 * Q, 279}, {std::nextafter(Sixteenths(832), 0.0), 557},
      {Sixteenths(832), 558}, {Sixteenths(863), 558},
  };
  for (const Case& c : cases) {
    DrawAt(c.t);
    const std::vector<Layer> layers = Layers();
    ASSERT_EQ(layers.size(), 4u) << c.t / Q;
    for (const Layer& layer : layers) EXPECT_EQ(layer.strips, c.strokes) << c.t / Q;
    // Fifty dots for each of the 600 points, 30000 in all.
    EXPECT_EQ(layers[3].rayDots, 50 * 600) << "rays for every point, whatever the limit";
  }
}

TEST_F(Credits, FourLayersOfWhiteLinesTheFaintestWithRays) {
  DrawAt(Sixteenths(800));
  const std::vector<Layer> layers = Layers();
  ASSERT_EQ(layers.size(), 4u);
  // The widths are compared with float literals because glLineWidth takes floats. The alphas below
  // are compared with doubles, so the scene has to set them through glColor4d: 0.6f would widen to
  // a different number.
  EXPECT_EQ(layers[0].width, 1.3f);
  EXPECT_EQ(layers[1].width, 0.9f);
  EXPECT_EQ(layers[2].width, 0.8f);
  EXPECT_EQ(layers[3].width, 0.7f);
  const double alphas[] = {1.0, 0.6, 0.4, 0.05};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(layers[i].alpha, alphas[i]) << i;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(layers[i].rayDots, 0) << i;
  EXPECT_GT(layers[3].rayDots, 0);
  EXPECT_EQ(recording_gl::CallsNamed("glClearColor")[0].Args, (std::vector<double>{0, 0, 0, 1}));
  EXPECT_EQ(recording_gl::Names().back(), "glFlush");
}

TEST_F(Credits, JitterRunsAtDoubleSpeedFrom832Sixteenths) {
  struct Case {
    double t;
    double timeStep;
    double countdownAfter;  // from 100
  };
  const Case cases[] = {
      {Sixteenths(831), 10, 90}, {std::nextafter(Sixteenths(832), 0.0), 10, 90},
      {Sixteenths(832), 10, 80}, {Sixteenths(850), 10, 80},
      {Sixteenths(850), 0, 100},
  };
  for (const Case& c : cases) {
    // Set again for each case, since the animation lives through the whole loop. A step of 10
    // leaves 90 at normal speed and 80 at double speed.
    CreditsAnim.Jitter.Countdown = 100;
    DrawAt(c.t, c.timeStep);
    EXPECT_EQ(CreditsAnim.Jitter.Countdown, c.countdownAfter) << c.t / Q;
  }
}

TEST_F(Credits, BackdropHoldsThenFadesToBlackAtTheEnd) {
  struct Case {
    double t;
    double alpha;
  };
  // The fade runs evenly from 856 to 864, so 860 is halfway and leaves 0.85 / 2 = 0.425.
  const Case cases[] = {
      {Sixteenths(736), 0.85},
      {Sixteenths(855), 0.85},
      {Sixteenths(856), 0.85},
      {Sixteenths(860), 0.425},
      {std::nextafter(Sixteenths(864), 0.0), 0},
  };
  for (const Case& c : cases) {
    DrawAt(c.t);
    const std::size_t bind = recording_gl::Find("glBindTexture");
    ASSERT_LT(bind, recording_gl::Calls().size());
    EXPECT_EQ(recording_gl::Calls()[bind][1], kBlurred);
    // The backdrop is drawn first, so the frame's first colour is the backdrop's.
    const std::vector<GlCall> colours = recording_gl::CallsNamed("glColor");
    EXPECT_EQ(colours[0][0], 0.7f);
    EXPECT_NEAR(colours[0][3], c.alpha, 1e-6) << c.t / Q;
  }
}

TEST_F(Credits, TextFliesInWithinABeatAndRecedesAtTheEnd) {
  struct Case {
    double t;
    double z;
  };
  // The text covers 100 units in four sixteenths on the way in and in six on the way out, so 738
  // and 859 are the midpoints, both at -55.
  const Case cases[] = {
      {Sixteenths(736), -105}, {Sixteenths(738), -55}, {Sixteenths(740), -5},   {Sixteenths(800), -5},
      {Sixteenths(856), -5},   {Sixteenths(859), -55}, {Sixteenths(862), -105},
  };
  for (const Case& c : cases) {
    DrawAt(c.t);
    const std::size_t end = recording_gl::Find("glPopMatrix");
    // Searching from the first glPopMatrix keeps an earlier translate from being taken for the
    // text's.
    const std::size_t move = recording_gl::Find("glTranslate", end);
    // The move must start from the identity for its z to be the text's whole distance. This also
    // stops the test if no translate was found, because the call before the end of the list is
    // then not glLoadIdentity.
    ASSERT_EQ(recording_gl::Calls()[move - 1].Name, "glLoadIdentity");
    EXPECT_NEAR(recording_gl::Calls()[move][2], c.z, 1e-4) << c.t / Q;
  }
}

}  // namespace
