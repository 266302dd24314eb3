/*
 * Checks how the display mode table is filled, preselected, read back and captioned, with a fake
 * display in place of a real one. A test states what the display enumerates and what it accepts,
 * calls FillModeList or AddDisplayMode, then looks at the rows of DisplayModes up to
 * DisplayModeCount. That table is global and keeps its rows from one fill to the next, so it has
 * to be cleared before each independent case, while the fake is a fresh local object each time.
 */
#include "setup/display_mode_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_display.h"

namespace {

// A refresh of 0 asks for any rate; one of the preselection cases depends on that.
LaunchSettings Wanted(std::int32_t w, std::int32_t h, std::int32_t bits, std::int32_t hz) {
  LaunchSettings s;
  s.Width = w;
  s.Height = h;
  s.BitsPerPixel = bits;
  s.RefreshRate = hz;
  return s;
}

const LaunchSettings kPreset = Wanted(1024, 768, 32, 60);

// Stops at DisplayModeCount because rows beyond it are not part of the list. The caption is left
// behind, so two lists compare by their four numbers alone.
std::vector<Mode> ListedModes() {
  std::vector<Mode> modes;
  for (std::int32_t i = 0; i < DisplayModeCount; ++i) {
    const DisplayModeEntry& row = DisplayModes[i];
    modes.push_back({row.Width, row.Height, row.BitsPerPixel, row.RefreshRate});
  }
  return modes;
}

class DisplayModeListTest : public ::testing::Test {
 protected:
  // GoogleTest runs this once per TEST_F, so a test that loops over cases calls it again in each
  // pass; otherwise the rows of the previous case would still be listed.
  void SetUp() override { ClearDisplayModes(); }
};

// An enumerated mode is listed only if it is accepted as well. AcceptsAnything makes the fake
// agree even to modes that are missing from Accepted.
struct ListingCase {
  const char* Name;
  std::vector<DisplaySettings> Enumerated;
  std::vector<Mode> Accepted;
  bool AcceptsAnything;
  std::vector<Mode> Expected;
};

TEST_F(DisplayModeListTest, ListsTestedModesInOrder) {
  const Mode xga{1024, 768, 32, 60}, svga{800, 600, 32, 60};
  // In the second case the 4-bit and 49 Hz modes are accepted, so it is the lower limits, 8 bits
  // and 50 Hz inclusive, that keep them out. 640 x 480 at 32 bits and 60 Hz is accepted but not
  // enumerated, and it stays out too: acceptance alone is enough only for the fallback modes.
  const std::vector<ListingCase> cases = {
      {"a mode reported several times gets one row",
       {Settings(xga, 0), Settings(svga), Settings(xga, 2), Settings(xga, 8)},
       {xga, svga},
       false,
       {xga, svga}},
      {"below 8 bits or below 50 Hz is never listed",
       {Settings({640, 480, 4, 60}), Settings({640, 480, 32, 0}), Settings({640, 480, 32, 1}),
        Settings({640, 480, 32, 49}), Settings({640, 480, 8, 50})},
       {{640, 480, 4, 60}, {640, 480, 32, 60}, {640, 480, 32, 49}, {640, 480, 8, 50}},
       false,
       {{640, 480, 8, 50}}},
      {"an enumerated mode the test refuses is left out",
       {Settings(xga), Settings({1024, 768, 32, 75})},
       {xga},
       false,
       {xga}},
      {"a display that accepts the impossible 42 x 37 test gets no fallback rows", {Settings(xga)}, {}, true, {xga}},
      {"one that refuses it gets the fallbacks it accepts, in table order by rising refresh",
       {Settings(xga)},
       {xga,
        {512, 384, 32, 80},
        {360, 240, 16, 60},
        {320, 200, 32, 50},
        {320, 200, 16, 50},
        {320, 200, 15, 50},
        {320, 200, 8, 80},
        {320, 200, 8, 75},
        {320, 200, 8, 70},
        {320, 200, 8, 50}},
       false,
       {xga,
        {320, 200, 8, 50},
        {320, 200, 8, 70},
        {320, 200, 8, 75},
        {320, 200, 8, 80},
        {320, 200, 15, 50},
        {320, 200, 16, 50},
        {320, 200, 32, 50},
        {360, 240, 16, 60},
        {512, 384, 32, 80}}},
      {"a fallback mode the display enumerated keeps its place",
       {Settings({320, 240, 15, 60})},
       {{320, 240, 15, 60}},
       false,
       {{320, 240, 15, 60}}},
      {"a display without modes gives an empty list", {}, {}, false, {}},
  };
  for (const ListingCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    FakeDisplay display;
    display.Enumerated = c.Enumerated;
    display.Accepted = c.Accepted;
    display.AcceptsAnything = c.AcceptsAnything;
    FillModeList(display, kPreset);
    EXPECT_EQ(ListedModes(), c.Expected);
  }
}

TEST_F(DisplayModeListTest, StopsAtFiveHundredRows) {
  FakeDisplay display;
  // The widths 640 to 1239 are all different, so no row is dropped as a duplicate and the table
  // limit alone decides how many are kept.
  for (std::uint32_t i = 0; i < 600; ++i) display.Offers({{640 + i, 480, 32, 60}});
  display.Accepted.push_back({320, 200, 8, 60});
  FillModeList(display, kPreset);
  EXPECT_EQ(DisplayModeCount, kMaxDisplayModes);
  EXPECT_EQ(display.EnumerateCalls, kMaxDisplayModes) << "enumeration goes on past a full table";
  // Row i holds width 640 + i, so the last of 500 rows is 1139: the earliest modes are kept and
  // the later ones dropped.
  EXPECT_EQ(DisplayModes[kMaxDisplayModes - 1].Width, 640 + kMaxDisplayModes - 1);
  EXPECT_FALSE(AddDisplayMode(display, Settings({320, 200, 8, 60})));
}

TEST_F(DisplayModeListTest, FallbackProbingFillsTheTableToTheBrim) {
  FakeDisplay display;
  // Leaves two free rows for five acceptable fallbacks. These are probed by rising refresh, so 50
  // and 60 Hz take the rows, 70 Hz and above find no place, and the list ends with 60 Hz.
  for (std::uint32_t i = 0; i < kMaxDisplayModes - 2; ++i) display.Offers({{640 + i, 480, 32, 60}});
  for (std::uint32_t hz : {50, 60, 70, 75, 80}) display.Accepted.push_back({320, 200, 8, hz});
  FillModeList(display, kPreset);
  ASSERT_EQ(DisplayModeCount, kMaxDisplayModes);
  EXPECT_EQ((ListedModes().back()), (Mode{320, 200, 8, 60}));
}

// Expected is a row index. 0 also stands for no match and for an empty list, so the index alone
// does not tell whether a match was found.
struct PreselectionCase {
  const char* Name;
  std::vector<Mode> Offered;
  LaunchSettings Wanted;
  int Expected;
};

TEST_F(DisplayModeListTest, PreselectsTheLastMatchingRowElseTheFirst) {
  // A width beyond 16 bits is stored cut, so two rows can show the same mode.
  const std::vector<PreselectionCase> cases = {
      {"the matching row", {{1280, 1024, 32, 60}, {1024, 768, 32, 60}, {800, 600, 32, 60}}, kPreset, 1},
      {"the last of rows that look alike", {{1024, 768, 32, 60}, {1024 + 65536, 768, 32, 60}}, kPreset, 1},
      {"no row at the wanted refresh", {{800, 600, 32, 60}, {1024, 768, 32, 75}}, kPreset, 0},
      {"no row at the wanted depth", {{800, 600, 32, 60}, {1024, 768, 16, 60}}, kPreset, 0},
      {"no rows at all", {}, kPreset, 0},
      {"any refresh when none is wanted: the last at that size and depth",
       {{1024, 768, 32, 60}, {1024, 768, 32, 75}, {1024, 768, 16, 85}},
       Wanted(1024, 768, 32, 0),
       1},
  };
  // 1024 + 65536 is 66560, whose low 16 bits are 1024 again; both rows then match and the later
  // one wins, hence 1. With a wanted refresh of 0, rows 0 and 1 match in size and depth while row
  // 2 fails on its 16 bits, which gives 1 as well.
  for (const PreselectionCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    FakeDisplay display;
    display.Offers(c.Offered);
    EXPECT_EQ(FillModeList(display, c.Wanted), c.Expected);
  }
}

TEST_F(DisplayModeListTest, DemoTakesTheRowsModeOrNothingFromAnEmptyList) {
  FakeDisplay display;
  display.Offers({{800, 600, 16, 75}});
  const int row = FillModeList(display, kPreset);
  LaunchSettings settings = kPreset;
  ASSERT_TRUE(TakeListedMode(row, &settings));
  EXPECT_EQ(Mode({std::uint32_t(settings.Width), std::uint32_t(settings.Height), std::uint32_t(settings.BitsPerPixel),
                  std::uint32_t(settings.RefreshRate)}),
            Mode({800, 600, 16, 75}));
  // Restored so that a write by either refused call would show. The list has one row, so 1 is the
  // first index past its end.
  settings = kPreset;
  EXPECT_FALSE(TakeListedMode(1, &settings));
  EXPECT_FALSE(TakeListedMode(-1, &settings));
  EXPECT_EQ(settings.Width, 1024);  // left as it was
}

TEST_F(DisplayModeListTest, AnEmptyListIsExplainedByWhatTheDisplayReported) {
  struct Case {
    std::vector<DisplaySettings> Enumerated;
    std::vector<Mode> Accepted;
    const char* Expected;
  };
  // Each list stays empty for a different cause: nothing enumerated, a mode that is accepted but
  // reported at 0 Hz, and a mode with a usable 60 Hz that is refused.
  const Case cases[] = {
      {{}, {}, "The display lists no modes"},
      {{Settings({1280, 1024, 32, 0})}, {{1280, 1024, 32, 0}}, "The display reports no refresh rate"},  // Xvfb
      {{Settings({1280, 1024, 32, 60})}, {}, "The display refuses every full-screen mode"},
  };
  for (const Case& c : cases) {
    SetUp();
    FakeDisplay display;
    display.Enumerated = c.Enumerated;
    display.Accepted = c.Accepted;
    FillModeList(display, kPreset);
    EXPECT_EQ(DisplayModeCount, 0) << c.Expected;
    EXPECT_STREQ(EmptyModeListReason(display), c.Expected);
  }
}

TEST_F(DisplayModeListTest, ASecondShowingAddsOnlyNewRows) {
  FakeDisplay display;
  display.Offers({{800, 600, 32, 60}, {1280, 1024, 32, 60}});
  FillModeList(display, kPreset);
  display.Offers({{1024, 768, 32, 60}});
  // The first two modes are enumerated again and must not get second rows. The new one is appended
  // as row 2 and matches the preset, so it is also the preselected row.
  EXPECT_EQ(FillModeList(display, kPreset), 2);
  EXPECT_EQ(ListedModes(), (std::vector<Mode>{{800, 600, 32, 60}, {1280, 1024, 32, 60}, {1024, 768, 32, 60}}));
}

TEST_F(DisplayModeListTest, CaptionNamesWidthHeightRefreshAndDepthInAtMostFortyCharacters) {
  FakeDisplay display;
  display.AcceptsAnything = true;
  ASSERT_TRUE(AddDisplayMode(display, Settings({1024, 768, 32, 60})));
  ASSERT_TRUE(AddDisplayMode(display, Settings({2000000000, 2000000000, 32, 2000000000})));
  EXPECT_STREQ(DisplayModes[0].Caption, "1024 x 768 x 60 Hz, 32 bpp");
  // The text up to the comma takes exactly 40 characters, 10 + 3 + 10 + 3 + 10 + 4, so the depth
  // that the first caption ends with is cut off.
  EXPECT_EQ(std::string(DisplayModes[1].Caption), "2000000000 x 2000000000 x 2000000000 Hz,");
}

}  // namespace
