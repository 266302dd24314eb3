// trov-capture run as a user would: its arguments, its determinism, moments the scenes promise,
// and a short video with its soundtrack.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Goes unquoted into shell command lines, as do the output paths below, so neither may hold blanks
// or shell characters.
const std::string kTool = TROV_CAPTURE_PATH;
const std::filesystem::path kDir = std::filesystem::temp_directory_path() / "trov_capture_test";

// Gives the tool's exit status, or -1 when the shell itself was ended by a signal, so a killed run
// does not read as success.
int RunTool(const std::string& arguments) {
  const int status = std::system((kTool + " " + arguments + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Decodes a PNG into tightly packed RGB bytes; an empty result means the file could not be opened
// or decoded.
std::vector<std::uint8_t> ReadRgb(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<std::uint8_t> pixels;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
  // Set between the two libpng calls: the first fills in the file's own format, and this one makes
  // the second convert to 3 bytes a pixel. The buffer size below depends on it too.
  image.format = PNG_FORMAT_RGB;
  pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
  return pixels;
}

// Captures one moment and returns the file's path even when the tool failed, since the expectation
// only records the failure; callers check the pixels they read back. The moment is passed with six
// decimals.
std::string Capture(double ms, const std::string& name, const std::string& extra = "") {
  const std::string path = (kDir / name).string();
  EXPECT_EQ(RunTool("--at " + std::to_string(ms) + " --out " + path + " --size 160x120 --fps 28 " + extra), 0) << ms;
  return path;
}

// Returns ffprobe's bare values, each ended by a newline, or an empty string when it cannot be
// run. Frames are decoded and counted, because nb_read_frames is filled in only then.
std::string Probe(const std::string& entries, const std::string& stream, const std::string& file) {
  const std::string command = "ffprobe -v error -select_streams " + stream + " -count_frames -show_entries " + entries +
                              " -of default=noprint_wrappers=1:nokey=1 " + file;
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[128];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

class CaptureTool : public ::testing::Test {
 protected:
  // Runs once, before the first test, and accepts a folder left by an earlier run.
  static void SetUpTestSuite() { std::filesystem::create_directories(kDir); }
};

struct Outcome {
  int status;
  std::string out, err;
};

// Runs the tool (or another build of it), keeping what it says.
Outcome RunCapturing(const std::string& arguments, const std::string& tool = kTool) {
  // The same two files serve every call, so both are read back before the next run overwrites
  // them, and tests sharing this folder must not run at the same time.
  const std::string out = (kDir / "stdout").string(), err = (kDir / "stderr").string();
  const int status = std::system((tool + " " + arguments + " >" + out + " 2>" + err).c_str());
  auto slurp = [](const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // A signal counts as 128 plus its number, as shells report it: an abort (signal 6) reads as 134,
  // distinct from the tool's own 1 and 2.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), slurp(out), slurp(err)};
}

TEST_F(CaptureTool, HelpAndVersionGoToStandardOutput) {
  const Outcome help = RunCapturing("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: trov-capture"), std::string::npos);
  const Outcome version = RunCapturing("--version");
  EXPECT_EQ(version.status, 0);
  // Searching backwards from position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(version.out.rfind("trov-capture ", 0), 0u) << version.out;
  EXPECT_TRUE(version.err.empty());
}

// Every case is refused with status 2, a line saying why and a hint, before anything is written,
// and (but for the creak case, which needs the loaded sound) before the show is even loaded.
TEST_F(CaptureTool, BadArgumentsAreRefusedBeforeAnyWork) {
  const std::string png = (kDir / "refused.png").string(), mp4 = (kDir / "refused.mp4").string();
  // A folder with a .png name passes a check of the ending alone, so the last case tests that the
  // output is not a directory.
  std::filesystem::create_directories(kDir / "folder.png");
  // Some numbers are picked to look valid if cut to a narrower type: 4294967312 is 2^32 + 16 and
  // would become 16, 4294967356 would become 60. The seed 18446744073709551616 is 2^64, one more
  // than 64 bits can hold.
  const std::string cases[] = {
      "",
      "--at",
      "--at soon --out " + png,
      "--at 10",
      "--frobnicate",
      "--bench --sheet " + png,
      "--bench --from 3",
      "--at 10 --out " + png + " --to 20",
      // Numbers: whole where whole, no hex, no sign, no blanks, no trailing junk, no overflow.
      "--size 5x5 --bench",
      "--size 4294967312x600 --bench",
      "--size 800x600x --bench",
      "--size +800x600 --bench",
      "--size 800x0600junk --bench",
      "--fps 0 --bench",
      "--fps 0x10 --bench",
      "--fps 16.0 --bench",
      "--fps 1e2 --bench",
      "--fps 1001 --bench",
      "--fps 4294967356 --bench",
      "--seed 0x10 --bench",
      "--seed -1 --bench",
      "--seed 18446744073709551616 --bench",
      "--at 0x10 --out " + png,
      "--at 12abc --out " + png,
      "--at +5 --out " + png,
      "--at inf --out " + png,
      "--at nan --out " + png,
      "--at 1e400 --out " + png,
      // Moments the show never draws at the rate asked for.
      "--at 92571 --out " + png,
      "--at 92566.667 --out " + png,  // the last frame at 60 fps lies at 92566.666...
      "--at 92001 --fps 1 --out " + png,
      "--sheet " + png + " --fps 1",
      "--video " + mp4 + " --to 92572",
      "--video " + mp4 + " --from 92570",
      "--video " + mp4 + " --from 5000 --to 4000",
      "--at -100000 --out " + png,  // before the creak
      // Outputs that could not be written, or not in the kind asked for.
      "--at 100 --out " + (kDir / "x.jpg").string(),
      "--at 100 --out " + (kDir / "x").string(),
      "--sheet " + mp4,
      "--video " + png,
      "--at 100 --out /nonexistent/x.png",
      "--at 100 --out " + (kDir / "folder.png").string(),
  };
  for (const std::string& arguments : cases) {
    // Both outputs are cleared before each case, so a file found afterwards was made by this run.
    std::filesystem::remove(png);
    std::filesystem::remove(mp4);
    const Outcome run = RunCapturing(arguments);
    EXPECT_EQ(run.status, 2) << arguments << "\n" << run.err;
    EXPECT_TRUE(run.out.empty()) << arguments;
    // Two newlines are the reason and the hint; a progress line or a second message would break
    // the count.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << arguments << "\n" << run.err;
    EXPECT_NE(run.err.find("Try 'trov-capture --help'"), std::string::npos) << arguments;
    EXPECT_FALSE(std::filesystem::exists(png) || std::filesystem::exists(mp4)) << arguments;
  }
}

TEST_F(CaptureTool, TheLastMomentDrawnIsCaptured) {
  const std::string path = (kDir / "last.png").string();
  // 92566.666 lies just under the last frame, which is 5554 frames of 1000 / 60 ms; the refused
  // 92566.667 lies just over it. Together they pin the limit to a thousandth of a millisecond.
  const Outcome run = RunCapturing("--at 92566.666 --out " + path + " --size 32x24");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("wrote " + path), std::string::npos) << run.err;
  EXPECT_EQ(ReadRgb(path).size(), 32u * 24 * 3);
}

// The show's own message for an animation that lacks its closing word, as one line and status 1.
TEST_F(CaptureTool, AResourceThatCannotBeLoadedIsReportedNotAborted) {
  const std::string path = (kDir / "broken.png").string();
  const Outcome run = RunCapturing("--at 3000 --out " + path, TROV_CAPTURE_BROKEN_PATH);
  // Status 1 shows that main caught the exception; an uncaught one would abort and read as 134.
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("trov-capture: stroke animation"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(CaptureTool, KeepingTheAspectPutsBlackBarsBesideA4To3Picture) {
  // The logo's first frame is plain white; at 320 x 180 the picture is 240 x 180 in the middle.
  struct Case {
    const char* size;
    int width, height;
    // Bars are counted on one side: 120 pixels of width allow a picture 90 high, which leaves 90
    // rows, 45 above and 45 below.
    int barColumns, barRows;
  };
  const Case cases[] = {{"320x180", 320, 180, 40, 0}, {"120x180", 120, 180, 0, 45}};
  for (const Case& c : cases) {
    const std::string path = (kDir / "aspect.png").string();
    // Stops the test on failure, so that the picture of the previous case, under the same name, is
    // not examined instead.
    ASSERT_EQ(RunTool("--at 0 --fps 28 --keep-aspect --size " + std::string(c.size) + " --out " + path), 0);
    const auto pixels = ReadRgb(path);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(c.width) * c.height * 3);
    int black = 0, white = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const bool bar = x < c.barColumns || x >= c.width - c.barColumns || y < c.barRows || y >= c.height - c.barRows;
        // Only the red channel is looked at.
        const std::uint8_t value = pixels[(static_cast<std::size_t>(y) * c.width + x) * 3];
        (bar ? black : white) += value == (bar ? 0 : 255);
      }
    // The whole area less the picture: 320 x 180 less 240 x 180 leaves 14400 pixels. Each pixel is
    // counted only if it has its region's colour, so equal totals mean that no pixel is wrong.
    const int barPixels = c.width * c.height - (c.width - 2 * c.barColumns) * (c.height - 2 * c.barRows);
    EXPECT_EQ(black, barPixels) << c.size;
    EXPECT_EQ(white, c.width * c.height - barPixels) << c.size;
  }
}

TEST_F(CaptureTool, TheSameMomentGivesTheSamePixels) {
  const auto first = ReadRgb(Capture(66000, "first.png", "--seed 7"));
  const auto again = ReadRgb(Capture(66000, "again.png", "--seed 7"));
  const auto other = ReadRgb(Capture(66000, "other.png", "--seed 8"));
  // Without this, two failed captures would compare equal as empty vectors.
  ASSERT_EQ(first.size(), 160u * 120 * 3);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);  // the seed reaches the lines' trembling
}

TEST_F(CaptureTool, MomentsLookAsTheScenesPromise) {
  struct Case {
    double ms;
    const char* what;
    int lowest, highest;  // of every channel of every pixel
  };
  // 64 * 750 / 7 is about 6857.14 ms; the added millisecond puts the request past that boundary.
  const Case cases[] = {
      {0, "the logo's first frame is plain white", 255, 255},
      {64 * 750.0 / 7 + 1, "the door scene opens plain white", 254, 255},  // its first frame
      {92560, "the credits have faded to black", 0, 3},
  };
  for (const Case& c : cases) {
    const auto pixels = ReadRgb(Capture(c.ms, "moment.png"));
    // An empty vector would have no lowest or highest element to dereference below.
    ASSERT_FALSE(pixels.empty()) << c.what;
    const auto [low, high] = std::minmax_element(pixels.begin(), pixels.end());
    EXPECT_GE(*low, c.lowest) << c.what;
    EXPECT_LE(*high, c.highest) << c.what;
  }
}

TEST_F(CaptureTool, AShortVideoHasItsFramesAndItsSound) {
  const std::string path = (kDir / "short.mp4").string();
  ASSERT_EQ(RunTool("--video " + path + " --from 1000 --to 3000 --size 160x120 --fps 20"), 0);
  // Both ends count: 2000 / 50 gives 40 steps, and so 41 frames.
  EXPECT_EQ(std::stoi(Probe("stream=nb_read_frames", "v:0", path)), 41);  // 1000 to 3000 ms every 50 ms
  const double audio = std::stod(Probe("stream=duration", "a:0", path));
  // Each frame carries 0.05 s of sound, the last one included, which makes 2.05 s; the tolerance
  // of one frame leaves room for AAC's fixed-size blocks.
  EXPECT_NEAR(audio, 41 * 0.05, 0.05);
  EXPECT_EQ(Probe("stream=codec_name", "v:0", path), "h264\n");
  EXPECT_EQ(Probe("stream=codec_name", "a:0", path), "aac\n");
}

}  // namespace
