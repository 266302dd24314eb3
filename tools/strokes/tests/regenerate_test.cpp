// The generator run again must give the committed files byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tools/strokes/anim_file.h"
#include "tools/strokes/credits.h"
#include "tools/strokes/door_anim.h"
#include "tools/strokes/figure_anim.h"
#include "tools/strokes/greetings.h"
#include "tools/strokes/hershey_font.h"
#include "tools/strokes/tests/anim_scan.h"

namespace strokes_test {
namespace {

using namespace strokes;

// Goes through WriteAnimationFile and reads the result back, so a change in the drawing code, the
// font data or the encoding shows up as a byte difference.
TEST(Regenerate, EveryAnimationMatchesTheCommittedFile) {
  const std::filesystem::path out = std::filesystem::path(STROKES_BINARY_DIR) / "regenerated";
  std::filesystem::create_directories(out);
  const HersheyFont font = LoadHersheyFont(strokes::kSimplexRomanPath);
  // The makers run only when called in the loop below; two of them hold `font` by reference, so it
  // has to outlive this table.
  const std::pair<const char*, std::function<StrokeAnimation()>> animations[] = {
      {"door.anim", [] { return MakeDoor(); }},
      {"figure.anim", [] { return MakeFigure(); }},
      {"greetings.anim", [&font] { return MakeGreetings(font); }},
      {"credits.anim", [&font] { return MakeCredits(font); }},
  };
  for (const auto& [name, make] : animations) {
    const std::string fresh = (out / name).string();
    WriteAnimationFile(fresh, make());
    const std::vector<uint8_t> regenerated = ReadBytes(fresh);
    const std::vector<uint8_t> committed = ReadBytes(std::string(STROKES_SOURCE_DIR) + "/resources/" + name);
    // The four-iterator form stops at the end of the shorter file. Both iterators must reach their
    // ends, otherwise a file that is merely the beginning of the other would pass.
    const auto diff = std::mismatch(regenerated.begin(), regenerated.end(), committed.begin(), committed.end());
    EXPECT_TRUE(diff.first == regenerated.end() && diff.second == committed.end())
        << name << " differs from byte " << (diff.first - regenerated.begin()) << " (sizes " << regenerated.size()
        << " and " << committed.size() << ")";
  }
}

}  // namespace
}  // namespace strokes_test
