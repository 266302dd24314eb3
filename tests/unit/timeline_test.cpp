#include "show/timeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>

#include "assets/show_assets.h"
#include "render/music_time.h"
#include "render/static_backdrop.h"
#include "render/vector_math.h"
#include "tests/support/recording_gl.h"
#include "tests/support/stroke_fixture.h"

namespace {

TEST(Timeline, BoundsBelongToTheEarlierRowAndTheNextDoubleToTheLater) {
  struct Case {
    double bound;  // the double nearest k x 750/7
    int earlierRow;
  };
  const Case cases[] = {
      {6857.142857142857, 0},  {12000.0, 1},           {17142.85714285714, 2},
      {54857.142857142855, 3}, {78857.14285714286, 4}, {92571.42857142857, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimelineRowFor(c.bound), c.earlierRow) << c.bound;
    EXPECT_EQ(TimelineRowFor(std::nextafter(c.bound, 1e9)), c.earlierRow + 1) << c.bound;
    EXPECT_EQ(TimelineRowFor(std::nextafter(c.bound, 0.0)), c.earlierRow) << c.bound;
  }
}

TEST(Timeline, AnyTimeBelowTheFirstBoundIsTheLogoAndPastTheEndIsTheQuit) {
  EXPECT_EQ(TimelineRowFor(-5000), 0);
  EXPECT_EQ(TimelineRowFor(0), 0);
  EXPECT_EQ(TimelineRowFor(12000.000000000002), 2);
  EXPECT_EQ(TimelineRowFor(92571.42857142858), 6);
  EXPECT_EQ(TimelineRowFor(1e9), 6);
}

// The show walked frame by frame through the timeline: the pictures' textures go as the scenes
// that draw them end, and no scene binds one that is gone.
TEST(Timeline, APictureIsDeletedOnlyOnceNoSceneToComeDrawsIt) {
  std::uint32_t* pictures[] = {&WildLogoTexture, &DoorTexture,       &FigureTexture,      &PoleTexture,
                               &LogoTexture,     &SharpTitleTexture, &BlurredTitleTexture};
  std::uint32_t name = 101;  // above the names the recording hands out for the backdrop's copy
  for (std::uint32_t* picture : pictures) *picture = name++;
  for (PunktRita* anim : {&FigureAnim, &DoorAnim, &GreetingsAnim, &CreditsAnim})
    *anim = OnePointPerFrameOfTheGreetings();
  ForgetBackdrop();
  recording_gl::Clear();

  std::set<double> deleted;
  constexpr double kFrame = 1000.0 / 60;
  for (double t = 0; t < Sixteenths(864); t += kFrame) {
    MusicTime = t;
    UpdateStrokeWobble();
    RunTimeline(t, kFrame);
    for (const GlCall& call : recording_gl::Calls()) {
      if (call.Name == "glDeleteTextures") deleted.insert(call[1]);
      if (call.Name != "glBindTexture") continue;
      EXPECT_NE(call[1], 0) << "a picture drawn after it was let go, at " << t;
      EXPECT_EQ(deleted.count(call[1]), 0u) << "a deleted texture bound at " << t;
    }
    recording_gl::Clear();
  }
  EXPECT_EQ(deleted, (std::set<double>{101, 102, 103, 104, 105, 106}));  // the credits' stays to the end
  for (PunktRita* anim : {&FigureAnim, &DoorAnim, &GreetingsAnim, &CreditsAnim}) *anim = PunktRita{};
  BlurredTitleTexture = 0;
  MusicTime = 0;
}

}  // namespace
