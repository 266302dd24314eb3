// trov-capture run as a user would: its arguments, its determinism, moments the scenes promise,
// and a short video with its soundtrack.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string kTool = TROV_CAPTURE_PATH;
const std::filesystem::path kDir = std::filesystem::temp_directory_path() / "trov_capture_test";

int RunTool(const std::string& arguments) {
  const int status = std::system((kTool + " " + arguments + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::uint8_t> ReadRgb(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<std::uint8_t> pixels;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
  image.format = PNG_FORMAT_RGB;
  pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
  return pixels;
}

std::string Capture(double ms, const std::string& name, const std::string& extra = "") {
  const std::string path = (kDir / name).string();
  EXPECT_EQ(RunTool("--at " + std::to_string(ms) + " --out " + path + " --size 160x120 --fps 28 " + extra), 0) << ms;
  return path;
}

std::string Probe(const std::string& entries, const std::string& stream, const std::string& file) {
  const std::string command = "ffprobe -v error -select_streams " + stream + " -count_frames -show_entries " +
                              entries + " -of default=noprint_wrappers=1:nokey=1 " + file;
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
  static void SetUpTestSuite() { std::filesystem::create_directories(kDir); }
};

TEST_F(CaptureTool, HelpSucceedsAndBadArgumentsExitWithTwo) {
  EXPECT_EQ(RunTool("--help"), 0);
  for (const char* bad : {"", "--at", "--at soon --out x.png", "--at 10", "--size 5x5 --bench", "--fps 0 --bench",
                          "--bench --sheet x.png", "--frobnicate", "--at 100000 --out x.png", "--bench --from 3"})
    EXPECT_EQ(RunTool(bad), 2) << bad;
}

TEST_F(CaptureTool, TheSameMomentGivesTheSamePixels) {
  const auto first = ReadRgb(Capture(66000, "first.png", "--seed 7"));
  const auto again = ReadRgb(Capture(66000, "again.png", "--seed 7"));
  const auto other = ReadRgb(Capture(66000, "other.png", "--seed 8"));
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
  const Case cases[] = {
      {0, "the logo's first frame is plain white", 255, 255},
      {64 * 750.0 / 7 + 1, "the door scene opens plain white", 254, 255},  // its first frame
      {92560, "the credits have faded to black", 0, 3},
  };
  for (const Case& c : cases) {
    const auto pixels = ReadRgb(Capture(c.ms, "moment.png"));
    ASSERT_FALSE(pixels.empty()) << c.what;
    const auto [low, high] = std::minmax_element(pixels.begin(), pixels.end());
    EXPECT_GE(*low, c.lowest) << c.what;
    EXPECT_LE(*high, c.highest) << c.what;
  }
}

TEST_F(CaptureTool, AShortVideoHasItsFramesAndItsSound) {
  const std::string path = (kDir / "short.mp4").string();
  ASSERT_EQ(RunTool("--video " + path + " --from 1000 --to 3000 --size 160x120 --fps 20"), 0);
  EXPECT_EQ(std::stoi(Probe("stream=nb_read_frames", "v:0", path)), 41);  // 1000 to 3000 ms every 50 ms
  const double audio = std::stod(Probe("stream=duration", "a:0", path));
  EXPECT_NEAR(audio, 41 * 0.05, 0.05);
  EXPECT_EQ(Probe("stream=codec_name", "v:0", path), "h264\n");
  EXPECT_EQ(Probe("stream=codec_name", "a:0", path), "aac\n");
}

}  // namespace
