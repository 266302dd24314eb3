/*
 * Checks that the catalogue's resources are embedded, that the loader tune's fade ends without a
 * playable tune, and that InitializeDemo performs its whole start-up. The last test spoils several
 * globals, runs the loader against a recording GL, and reads back both the recorded calls and the
 * globals. The recorder keeps calls in order, so the position of a bar among the texture creations
 * shows which work was done before it. ShutdownDemo comes last because the checks before it need
 * the sounds and the animation still loaded.
 */
#include "show/loading.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "assets/resource_names.h"
#include "assets/show_assets.h"
#include "platform/resources.h"
#include "render/vector_math.h"
#include "scenes/logo_scene.h"
#include "scenes/pole_simulation.h"
#include "show/run_state.h"
#include "tests/support/recording_gl.h"

namespace {

// The icon and the dialog picture are added by hand, so they are looked up along with the
// catalogue's own entries.
TEST(ResourceCatalogue, EveryNamedResourceIsEmbedded) {
  std::vector<ResourceName> named(std::begin(kShowCatalogue), std::end(kShowCatalogue));
  named.push_back(kIconResource);
  named.push_back(kDialogPictureResource);
  for (const ResourceName& resource : named) {
    SCOPED_TRACE(resource.Name);
    EXPECT_FALSE(FindDataResource(resource.Name).empty());
  }
}

TEST(FadeLoaderTuneStep, EndsAtOnceWhenTheTuneCannotPlay) {
  SoundInit(-1, 44100, 0, nullptr);
  for (SoundHandle tune : {SoundHandle{0}, SoundHandle{0xDEADBEEF}}) {  // none, and a handle never given out
    // The starting row is read from the same unusable handle, so neither call may depend on a live
    // channel. A true result here would keep a caller that repeats the step waiting for a tune
    // that does not advance.
    std::uint16_t row = LoaderTuneRow(tune);
    EXPECT_FALSE(FadeLoaderTuneStep(tune, row));
  }
  SoundFree();
}

TEST(InitializeDemo, LoadsEverythingInOrderUnderAGrowingBarAndStartsTheCreak) {
  recording_gl::Clear();
  DemoRun run(CurrentModuleInstance(), nullptr, {});
  // These values differ from the ones expected after loading, so the later checks can pass only if
  // InitializeDemo really resets them.
  SpiralPhase = 3;
  GridAngle = 9;
  run.MusicStarted = true;
  Balls[4].Velocity = MakeVec3(1, 2, 3);
  StrokeWobble = MakeVec3(5, 5, 5);

  InitializeDemo(run);

  const auto& calls = recording_gl::Calls();
  const std::vector<std::string> opening = {
      "glClearColor",   "glClearDepth", "glClear",        "glFlush",        "glBlendFunc",    "glEnable",
      "glShadeModel",   "glHint",       "glTexParameter", "glTexParameter", "glTexParameter", "glTexParameter",
      "glTexEnv",       "glMatrixMode", "glPushMatrix",   "glLoadIdentity", "glOrtho",        "glMatrixMode",
      "glLoadIdentity", "glColor",      "glTranslate"};
  ASSERT_GE(calls.size(), opening.size());
  // Only the opening is compared call by call; what follows is checked by counting and by
  // position.
  for (std::size_t i = 0; i < opening.size(); ++i) EXPECT_EQ(calls[i].Name, opening[i]) << i;
  EXPECT_EQ(calls[0].Args, (std::vector<double>{0, 0, 0, 0.5}));
  EXPECT_EQ(calls[8].Args, (std::vector<double>{GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP}));
  EXPECT_EQ(calls[10].Args, (std::vector<double>{GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST}));
  EXPECT_EQ(calls[12].Args, (std::vector<double>{GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE}));
  EXPECT_EQ(calls[20].Args, (std::vector<double>{0, 0, -3}));

  // Fourteen bars, each over the last, each after its step's work: bar k follows k - 1 textures
  // for k up to 8.
  int bars = 0, textures = 0;
  // Textures are counted up to each glBegin, so bar 1 must follow none, bar 8 seven, and bars 9 to
  // 14 still seven. The four calls straight after glBegin must be the corners, with no colour or
  // texture coordinate between them.
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].Name == "glGenTextures") ++textures;
    if (calls[i].Name != "glBegin" || calls[i][0] != GL_QUADS) continue;
    ++bars;
    // Bar 7 gives 7 * 800 / 14 = 400 and bar 14 the full 800. The comparison is exact, so a change
    // in how the loader rounds its width can fail here.
    const double w = bars * 800.0 / 14;
    EXPECT_EQ(textures, std::min(bars - 1, 7)) << "bar " << bars;
    EXPECT_EQ(calls[i + 1].Args, (std::vector<double>{0, 240, 0}));
    EXPECT_EQ(calls[i + 2].Args, (std::vector<double>{w, 240, 0}));
    EXPECT_EQ(calls[i + 3].Args, (std::vector<double>{w, 360, 0}));
    EXPECT_EQ(calls[i + 4].Args, (std::vector<double>{0, 360, 0}));
  }
  EXPECT_EQ(bars, 14);
  // Each bar has four vertices and the second is its right end, so index 4 * 6 + 1 belongs to the
  // seventh bar.
  EXPECT_EQ(recording_gl::CallsNamed("glVertex")[4 * 6 + 1][0], 400);  // step 7 ends at x = 400
  EXPECT_EQ(recording_gl::CallsNamed("glVertex").back()[0], 0);
  EXPECT_EQ(recording_gl::CallsNamed("glVertex")[4 * 13 + 1][0], 800);
  EXPECT_EQ(calls.back().Name, "glMatrixMode");  // the overlay is closed at the end
  EXPECT_EQ(calls[calls.size() - 2].Name, "glPopMatrix");

  EXPECT_NE(PoleTexture, 0u);
  EXPECT_NE(FigureTexture, 0u);
  EXPECT_EQ(DoorAnim.LastFrame, 4);
  EXPECT_EQ(SpiralPhase, 0);
  EXPECT_EQ(GridAngle, 0);
  EXPECT_FALSE(run.MusicStarted);
  EXPECT_EQ(Balls[4].Velocity.x, 0);
  EXPECT_EQ(Balls[9].Position.y, 800);
  // An infinite lower bound means z has no floor.
  EXPECT_EQ(BoundsMin.z, -INFINITY);
  EXPECT_EQ(BoundsMax.y, 814);
  EXPECT_EQ(StrokeWobble.z, 1);

  EXPECT_EQ(SoundChannelIsActive(CreakSound), kSoundPlaying);
  // The main music must be loaded but not yet started, while the loader's handle is back to zero.
  EXPECT_NE(SoundChannelIsActive(MainMusic), kSoundPlaying);
  EXPECT_NE(MainMusic, 0u);
  EXPECT_EQ(LoaderMusic, 0u);

  ShutdownDemo();
  EXPECT_EQ(SoundChannelIsActive(CreakSound), kSoundInactive);
  EXPECT_EQ(DoorAnim.Stream, nullptr);
  EXPECT_EQ(DoorAnim.FrameStart.size(), 6u);  // the index stays until the next load
}

}  // namespace
