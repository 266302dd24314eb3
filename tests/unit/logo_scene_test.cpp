/*
 * Checks the logo scene in two halves: SceneLogoUpdate turns MusicTime into LogoAlpha, GridAlpha
 * and GridAngle, and SceneLogoDraw turns those globals into GL calls. The update tests fill the
 * globals with a marker first, because the scene writes each value only during its own phase and
 * otherwise leaves the old one standing. The drawing tests set the globals directly and inspect
 * the recorded calls, so they do not depend on the timing. DrawLogoGrid is also tested alone, in
 * coordinates centred on the origin.
 */
#include "scenes/logo_scene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "assets/show_assets.h"
#include "render/music_time.h"
#include "tests/support/recording_gl.h"

namespace {

constexpr double Q = kSixteenth;
// It lies outside the range of both opacities and angles. Used as an expected value too, it makes
// the comparison prove that the global was left alone.
constexpr double kUnwritten = -7;  // a value the scene never writes

struct LogoCase {
  const char* Label;
  double Time;
  double Logo, GridAlphaWanted, GridAngleWanted;  // kUnwritten: the value is left alone
};

// The cases below sit exactly on phase boundaries or one double beside them, so even a last-digit
// change in these products could move a case into another phase.
TEST(LogoSceneUpdate, PeriodsAreTheExactDoubles) {
  EXPECT_EQ(Sixteenths(32), 3428.5714285714284);
  EXPECT_EQ(Sixteenths(4), 428.57142857142856);
}

TEST(LogoSceneUpdate, ValuesFollowTheMusicAndAreWrittenOnlyInTheirPhase) {
  const double justAbove60 = std::nextafter(Sixteenths(60), 1e9);
  // The logo fades over sixteenths 0 to 32 and the grid over 32 to 64, so 48 gives (48 - 32) / 32
  // = 0.5. The turn covers the last four: at 62 it is (62 - 60) / 4 * 180 = 90 degrees. A time of
  // -1 sixteenth wraps to 31, hence 31 / 32.
  const LogoCase cases[] = {
      {"start: both opacities 0", 0, 0, kUnwritten, kUnwritten},
      {"logo half faded in", Sixteenths(16), 0.5, kUnwritten, kUnwritten},
      {"at 32 sixteenths the grid is not yet written", Sixteenths(32), 1, kUnwritten, kUnwritten},
      {"grid half faded in, not turning", Sixteenths(48), 1, 0.5, kUnwritten},
      {"at 60 sixteenths the grid still does not turn", Sixteenths(60), 1, 0.875, kUnwritten},
      {"just above 60 sixteenths the turn begins", justAbove60, 1, 0.875, 0},
      {"half way through the turn", Sixteenths(62), 1, 0.9375, 90},
      {"just before the end almost half a revolution", std::nextafter(Sixteenths(64), 0), 1, 1, 180},
      {"negative time wraps into the first period", -Q, 31.0 / 32, kUnwritten, kUnwritten},
      {"a negative whole period wraps to the period itself", -Sixteenths(32), 1, kUnwritten, kUnwritten},
  };
  for (const LogoCase& c : cases) {
    SCOPED_TRACE(c.Label);
    // Reset for each case, or a value written by the previous one would hide a missing write.
    LogoAlpha = GridAlpha = GridAngle = kUnwritten;
    MusicTime = c.Time;
    SceneLogoUpdate();
    EXPECT_NEAR(LogoAlpha, c.Logo, 1e-12);
    EXPECT_NEAR(GridAlpha, c.GridAlphaWanted, 1e-12);
    EXPECT_NEAR(GridAngle, c.GridAngleWanted, 1e-9);
  }
}

// The table's tolerance cannot tell a tiny angle from zero; the strict comparison here shows that
// the turn has already started one double past the boundary.
TEST(LogoSceneUpdate, TurnJustAbove60SixteenthsIsTinyButPositive) {
  MusicTime = std::nextafter(Sixteenths(60), 1e9);
  GridAngle = kUnwritten;
  SceneLogoUpdate();
  EXPECT_GT(GridAngle, 0);
  EXPECT_LT(GridAngle, 1e-9);
}

// Leaves out the vertices and texture coordinates, which would bury the order of the state
// changes; they are checked separately.
std::vector<std::string> NamesWithoutGeometry() {
  std::vector<std::string> names;
  for (const std::string& n : recording_gl::Names())
    if (n != "glVertex" && n != "glTexCoord") names.push_back(n);
  return names;
}

TEST(LogoSceneDraw, ClearsWhiteLeavesBlackAndDrawsLogoThenGridInTheOverlay) {
  // Four different values, so each argument found in the recorded calls can be traced back to one
  // global.
  WildLogoTexture = 7;
  LogoAlpha = 0.25;
  GridAlpha = 0.5;
  GridAngle = 30;
  recording_gl::Clear();
  SceneLogoDraw();

  const std::vector<std::string> expected = {
      "glClearColor", "glClear",        "glClearColor", "glLoadIdentity", "glEnable",       "glMatrixMode",
      "glPushMatrix", "glLoadIdentity", "glOrtho",      "glMatrixMode",   "glLoadIdentity", "glColor",
      "glTranslate",  "glBindTexture",  "glBegin",      "glEnd",          "glColor",        "glTranslate",
      "glRotate",     "glLineWidth",    "glBegin",      "glEnd",          "glLineWidth",    "glMatrixMode",
      "glPopMatrix",  "glMatrixMode",   "glFlush",      "glLineWidth"};
  // The first two glLineWidth calls belong to DrawLogoGrid; the third comes after the flush.
  EXPECT_EQ(NamesWithoutGeometry(), expected);

  const auto clears = recording_gl::CallsNamed("glClearColor");
  EXPECT_EQ(clears[0].Args, (std::vector<double>{1, 1, 1, 1}));
  EXPECT_EQ(clears[1].Args, (std::vector<double>{0, 0, 0, 1}));
  EXPECT_EQ(recording_gl::Calls()[recording_gl::Find("glClear")][0], GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  EXPECT_EQ(recording_gl::Calls()[recording_gl::Find("glEnable")][0], GL_TEXTURE_2D);
  EXPECT_EQ(recording_gl::Count("glDisable"), 0u) << "the grid is drawn with texturing still on";

  const auto colours = recording_gl::CallsNamed("glColor");
  EXPECT_EQ(colours[0].Args, (std::vector<double>{1, 1, 1, 0.25}));
  // 0.6 has no exact binary form, so the tolerance admits a value that passed through a float,
  // while 0.5 is exact either way.
  EXPECT_NEAR(colours[1][0], 0.6, 1e-7);
  EXPECT_EQ(colours[1][3], 0.5);
  const auto moves = recording_gl::CallsNamed("glTranslate");
  EXPECT_EQ(moves[0].Args, (std::vector<double>{0, 0, -50}));
  // No glLoadIdentity comes between the two moves, so they add up. The grid's origin lands at the
  // centre of the 800 x 600 overlay, and the rotation turns it about that point.
  EXPECT_EQ(moves[1].Args, (std::vector<double>{400, 300, 1}));
  EXPECT_EQ(recording_gl::CallsNamed("glRotate")[0].Args, (std::vector<double>{30, 0, 0, 1}));
  EXPECT_EQ(recording_gl::CallsNamed("glBindTexture")[0][1], 7);

  const auto vertices = recording_gl::CallsNamed("glVertex");
  ASSERT_EQ(vertices.size(), 4u + 128u);
  // The logo: a 600 x 600 square centred across the overlay.
  EXPECT_EQ(vertices[0].Args, (std::vector<double>{100, 0, 0}));
  EXPECT_EQ(vertices[2].Args, (std::vector<double>{700, 600, 0}));
  // A texture coordinate stays current in GL until it is replaced, so the grid's vertices use the
  // last one set for the logo.
  EXPECT_EQ(recording_gl::CallsNamed("glTexCoord").back().Args, (std::vector<double>{0, 1}))
      << "the grid samples the logo's corner";
}

TEST(LogoSceneDraw, GridIs64LinesOnTheLeftAndBottomEdgesOfA32By32Grid) {
  recording_gl::Clear();
  DrawLogoGrid();
  const auto widths = recording_gl::CallsNamed("glLineWidth");
  ASSERT_EQ(widths.size(), 2u);
  EXPECT_EQ(widths[0][0], 2);
  EXPECT_EQ(widths[1][0], 1);
  EXPECT_EQ(recording_gl::CallsNamed("glBegin")[0][0], GL_LINES);

  // The first 64 vertices are the upright lines, the next 64 the level ones. Spacing is 800 / 32 =
  // 25 and 600 / 32 = 18.75, so the uprights run from -400 to 375 and no line is drawn at 400. The
  // ends at 1000 lie well outside the overlay, whose corners are 500 from its centre, so the lines
  // still cross it when the grid is turned.
  const auto v = recording_gl::CallsNamed("glVertex");
  ASSERT_EQ(v.size(), 128u);
  for (int i = 0; i < 32; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(v[2 * i].Args, (std::vector<double>{25.0 * i - 400, -1000, 0}));
    EXPECT_EQ(v[2 * i + 1].Args, (std::vector<double>{25.0 * i - 400, 1000, 0}));
    EXPECT_EQ(v[64 + 2 * i].Args, (std::vector<double>{-1000, 18.75 * i - 300, 0}));
    EXPECT_EQ(v[64 + 2 * i + 1].Args, (std::vector<double>{1000, 18.75 * i - 300, 0}));
  }
}

}  // namespace
