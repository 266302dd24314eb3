/*
 * Checks how a stream of 32-bit words is indexed into frames. Coordinates come in x, y pairs, -2
 * breaks a stroke, -1 ends a frame and a further -1 right after that ends the data. FrameStart
 * holds byte offsets into the stream, with one entry past the last frame, so a frame's extent is
 * the gap between two neighbours. Indexing also resets the jitter state, and loading by name finds
 * the resource first and then indexes it.
 */
#include "assets/stroke_animation.h"

#include <gtest/gtest.h>

#include "platform/resources.h"
#include "tests/support/stroke_fixture.h"

namespace {

TEST(IndexStrokeAnimation, FindsWhereEachFrameBegins) {
  // Frame 0: two strokes; frame 1: one point.
  PunktRita anim = StrokeAnimation(16, 8, {1, 2, 3, 4, -2, 5, 6, -1, 7, 0, -1, -1});
  EXPECT_EQ(anim.Width, 16);
  EXPECT_EQ(anim.Height, 8);
  EXPECT_EQ(anim.LastFrame, 1);
  // Data begins at byte 32. Frame 0 has eight words with its -1, so frame 1 begins at 32 + 8 * 4 =
  // 64; its three words end at 76, where the closing word stands.
  EXPECT_EQ(anim.FrameStart, (std::vector<std::uint32_t>{32, 64, 76}));
  EXPECT_EQ(anim.Jitter.DrawnCount, 0u);  // offsets come with the first drawing
  EXPECT_EQ(anim.Jitter.Stale, (std::vector<bool>{true, true}));
  EXPECT_EQ(anim.Jitter.Countdown, 0);
  EXPECT_EQ(anim.Stream->Position(), 0u);
}

TEST(IndexStrokeAnimation, DataOpeningWithFrameEndHasAnEmptyFrameZero) {
  // The opening -1 is followed by a 2, so it ends a frame of one word and does not close the data:
  // frame 1 begins at 36 and ends at 48.
  PunktRita anim = StrokeAnimation(4, 4, {-1, 2, 3, -1, -1});
  EXPECT_EQ(anim.LastFrame, 1);
  EXPECT_EQ(anim.FrameStart, (std::vector<std::uint32_t>{32, 36, 48}));
}

TEST(IndexStrokeAnimation, ReloadingReplacesEveryField) {
  PunktRita anim = StrokeAnimation(16, 8, {1, 2, -1, 3, 4, -1, 5, 6, -1, -1});
  // The state is made to differ from a fresh one in each jitter field, and the three frames shrink
  // to one, so anything left over from the first load shows.
  anim.Jitter.Stale.assign(3, false);
  anim.Jitter.Countdown = 7;
  anim.Jitter.Drawn.resize(2);
  anim.Jitter.DrawnCount = 2;
  anim.Stream = std::make_unique<MemoryStream>(StrokeBytes(4, 4, {1, 1, 2, 2, -1, -1}));
  IndexStrokeAnimation(anim);
  EXPECT_EQ(anim.LastFrame, 0);
  EXPECT_EQ(anim.FrameStart, (std::vector<std::uint32_t>{32, 52}));
  EXPECT_EQ(anim.Jitter.Stale, (std::vector<bool>{true}));
  EXPECT_EQ(anim.Jitter.Countdown, 0);
  EXPECT_EQ(anim.Jitter.OffsetsOf(0), nullptr);
}

TEST(IndexStrokeAnimation, MalformedDataIsAnErrorNeverAReadOutside) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> truncated = StrokeBytes(4, 4, {1, 1, -1});
  truncated.insert(truncated.end(), {0xFF, 0xFF});  // half of the closing word
  // Offset 48 is the exact size of its file, 32 bytes and four words, so not one word can be read
  // there. The lone x rows put a marker where a y belongs.
  const Case cases[] = {
      {"no closing words", StrokeBytes(4, 4, {1, 1, -1})},
      {"single closing word", StrokeBytes(4, 4, {1, 1, 2, 2})},
      {"truncated word", truncated},
      {"data offset past the end", StrokeBytes(4, 4, {1, 1, -1, -1}, 1000)},
      {"data offset at the end", StrokeBytes(4, 4, {1, 1, -1, -1}, 48)},
      {"negative data offset", StrokeBytes(4, 4, {1, 1, -1, -1}, -4)},
      {"header only", std::vector<std::uint8_t>(10, 0)},
      {"lone x before a frame end", StrokeBytes(4, 4, {1, 1, 2, -1, 3, 3, -1, -1})},
      {"lone x before a stroke break", StrokeBytes(4, 4, {1, -2, 2, 2, -1, -1})},
      {"lone x ending the last frame", StrokeBytes(4, 4, {1, 1, -1, 2, -1, -1})},
  };
  for (const Case& c : cases) {
    PunktRita anim;
    anim.Stream = std::make_unique<MemoryStream>(c.bytes);
    EXPECT_THROW(IndexStrokeAnimation(anim), StrokeDataError) << c.what;
  }
}

TEST(LoadStrokeAnimation, UnknownNameIsNotFoundAndLeavesTheStreamAlone) {
  PunktRita anim;
  // Caught by hand and not with EXPECT_THROW, because the message has to name the missing
  // resource.
  try {
    LoadStrokeAnimation(anim, "ANIM_NOWHERE");
    FAIL() << "no error";
  } catch (const ResourceNotFound& e) {
    EXPECT_NE(std::string(e.what()).find("ANIM_NOWHERE"), std::string::npos);
  }
  EXPECT_EQ(anim.Stream, nullptr);
}

// The figures of the show's own animations.
TEST(LoadStrokeAnimation, ShowAnimationsHaveTheirDesignedFrames) {
  struct Case {
    const char* name;
    std::int32_t lastFrame, width;
    std::vector<std::uint32_t> frameStartPrefix;
    std::uint32_t lastEntry;
  };
  // The last entry is the end of the last frame. ANIM_GUBBE has eleven frames of 357 words each:
  // the second begins at 32 + 357 * 4 = 1460.
  const Case cases[] = {
      {"ANIM_CREDITS", 0, 256, {32, 3596}, 3596},
      {"ANIM_GUBBE", 10, 256, {32, 1460}, 32 + 11 * 357 * 4},
      {"ANIM_DÖRR", 4, 512, {32, 912, 1736, 2616, 3684, 4672}, 4672},
      {"ANIM_GREETINGS", 1024, 256, {32, 44}, 3746896},
  };
  for (const Case& c : cases) {
    PunktRita anim;
    try {
      LoadStrokeAnimation(anim, c.name);
    } catch (const ResourceNotFound&) {
      // A missing resource fails its own row only; the remaining animations are still checked.
      ADD_FAILURE() << c.name << " is not embedded";
      continue;
    }
    EXPECT_EQ(anim.LastFrame, c.lastFrame) << c.name;
    EXPECT_EQ(anim.Width, c.width) << c.name;
    EXPECT_EQ(anim.Height, c.width) << c.name;
    // Fatal on purpose: the loop below would index past the end of a shorter table.
    ASSERT_GE(anim.FrameStart.size(), c.frameStartPrefix.size()) << c.name;
    for (std::size_t i = 0; i < c.frameStartPrefix.size(); ++i)
      EXPECT_EQ(anim.FrameStart[i], c.frameStartPrefix[i]) << c.name << " entry " << i;
    EXPECT_EQ(anim.FrameStart.back(), c.lastEntry) << c.name;
  }
}

}  // namespace
