/*
 * Turns the arguments of trov-capture into a CaptureOptions, or ends the process with status 2 at
 * the first thing it cannot accept. A loop first reads the flags with their values, and the checks
 * that need several options together follow once the loop is done. Helpers refuse through
 * RefuseOptions, which does not return, so code after a check can rely on what was checked. Limits
 * on times come from the show's length and the chosen frame rate.
 */
#include "tools/capture/capture_options.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "render/music_time.h"
#include "show/timeline.h"

// The extern declaration in the header gives this const array external linkage, so the include
// above is needed for other files to link to it. The defaults in the text are written by hand and
// must change together with the initial values in CaptureOptions.
const char kCaptureUsage[] =
    "usage: trov-capture --at MS --out FILE.png [--size WxH] [--fps N] [--seed N] [--keep-aspect]\n"
    "       trov-capture --sheet FILE.png [--size WxH] [--fps N] [--seed N] [--keep-aspect]\n"
    "       trov-capture --video FILE.mp4 [--from MS] [--to MS] [--size WxH] [--fps N] [--seed N]\n"
    "                    [--keep-aspect]\n"
    "       trov-capture --bench [--size WxH] [--fps N]\n"
    "\n"
    "Draws The Trov offscreen, simulating every frame from the creak's start at a fixed rate.\n"
    "MS is milliseconds of the main music; negative values lie in the creak before it.\n"
    "  --at MS --out FILE.png  the frame the show draws at that moment\n"
    "  --sheet FILE.png        a contact sheet of labelled frames from every scene\n"
    "  --video FILE.mp4        every frame with the soundtrack (H.264 and AAC, through ffmpeg);\n"
    "                          by default the whole show, from the creak to its end\n"
    "  --bench                 frame times per scene against a 60 Hz frame, CPU per frame, and\n"
    "                          the whole show's render time\n"
    "  --size WxH              frame size (default 800x600)\n"
    "  --fps N                 frames per second of the simulated clock (default 60)\n"
    "  --seed N                seed of the lines' trembling (default 1)\n"
    "  --keep-aspect           keep the picture 4:3 inside a wider or taller frame, with black bars\n"
    "  --help, --version       this text; the version\n"
    "Exit status: 0 done, 1 failed, 2 bad arguments, 128+N ended by signal N (nothing left written).\n";

namespace {

// In milliseconds, about 92571.4.
constexpr double kShowEnd = 864 * kSixteenth;
constexpr int kTimelineEndRow = 6;  // TimelineRowFor's row from the end of the show on
constexpr int kSampleRate = 44100;
// The end of the show in samples of the music: 864 sixteenths of 750/7 ms.
constexpr long long kShowEndSamples = 864LL * 750 * kSampleRate / 7000;
// The division gives 4,082,400 with nothing left over. If a new length put the end between two
// samples, the count would be cut short, and the build stops here instead.
static_assert(kShowEndSamples * 7000 == 864LL * 750 * kSampleRate);

// The format rounds to the nearest whole number, so callers quoting a limit floor it first:
// 92566.67 would otherwise read 92567, which the check itself refuses.
std::string Ms(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f ms", ms);
  return text;
}

// A time as the user gave it.
std::string Given(double ms) {
  char text[40];
  std::snprintf(text, sizeof text, "%.10g ms", ms);
  return text;
}

// Digits only: no sign, no hex, no blanks, no overflow.
template <typename Integer>
bool ReadWhole(std::string_view text, Integer low, Integer high, Integer* value) {
  // For a signed Integer from_chars would accept a minus sign, hence the test of the first
  // character.
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  // Comparing `end` with the end of the text turns down "60x". *value may already be overwritten
  // when this returns false, so a caller must not go on to use it.
  return error == std::errc() && end == text.data() + text.size() && *value >= low && *value <= high;
}

// A decimal number, finite, with nothing after it.
double Milliseconds(const std::string& flag, std::string_view text) {
  double value = 0;
  // Steps over one minus sign so that the next test sees the number itself. That test keeps out
  // "inf" and "nan", which from_chars would read, and empty text.
  const char* begin = text.data() + (!text.empty() && text.front() == '-' ? 1 : 0);
  const bool digitFirst =
      begin < text.data() + text.size() && (std::isdigit(static_cast<unsigned char>(*begin)) || *begin == '.');
  // Exponents are accepted, so "1e3" is 1000, while "1e999" comes back as out of range. A lone "."
  // passes the test above and fails here.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (!digitFirst || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    RefuseOptions(flag + " wants milliseconds, not \"" + std::string(text) + "\"");
  return value;
}

void SetTask(CaptureOptions& o, CaptureOptions::Task task) {
  // The job can be set once, so the same flag given twice is refused too.
  if (o.Job != CaptureOptions::Task::None) RefuseOptions("choose one of --at, --sheet, --video, --bench");
  o.Job = task;
}

// An output the tool could not write is refused before any work: a wrong kind of name, a folder
// that is missing or closed, or a folder in the file's place.
void CheckOutput(const std::string& flag, const std::string& path, const char* extension) {
  namespace fs = std::filesystem;
  const fs::path file(path);
  std::string actual = file.extension().string();
  // Lower case for the comparison, so "A.PNG" passes as ".png".
  std::transform(actual.begin(), actual.end(), actual.begin(), [](unsigned char c) { return std::tolower(c); });
  if (actual != extension) RefuseOptions(flag + " writes " + extension + " files, not \"" + path + "\"");
  // A bare file name has an empty parent path, which is not a directory to the check below, so the
  // current folder stands in for it.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  // With an error_code, is_directory returns false on failure instead of throwing.
  std::error_code error;
  if (!fs::is_directory(folder, error)) RefuseOptions("no folder \"" + folder.string() + "\" for " + path);
  // Creating a file in a folder takes both write and search permission on it.
  if (access(folder.c_str(), W_OK | X_OK) != 0) RefuseOptions("cannot write into \"" + folder.string() + "\"");
  if (fs::is_directory(file, error)) RefuseOptions(path + " is a folder");
}

// Ranges against what the show will draw at the chosen rate.
void CheckMoments(const CaptureOptions& o) {
  const double last = LastMomentDrawn(o.Fps);
  const std::string lastText = "the last moment drawn at " + std::to_string(o.Fps) + " fps is " + Ms(std::floor(last));
  if (o.Job == CaptureOptions::Task::At && o.At > last)
    RefuseOptions("--at " + Given(o.At) + " is past the show: " + lastText);
  // Only the last moment matters here and it does not depend on the creak, so 0 will do. At 1 fps
  // the last frame drawn is at 92000 ms, short of the sheet's 92300.
  if (o.Job == CaptureOptions::Task::Sheet && SheetMoments(0).back() > last)
    RefuseOptions("--sheet needs a higher --fps: " + lastText);
  // The end is held to the show's length, not to the last frame: at 60 fps --to 92570 passes
  // although the last frame lies at about 92566.7.
  if (o.To && *o.To > kShowEnd)
    RefuseOptions("--to " + Given(*o.To) + " is past the show's end at " + Ms(std::floor(kShowEnd)));
  if (o.From && *o.From > last) RefuseOptions("--from " + Given(*o.From) + " is past the show: " + lastText);
  if (o.From && o.To && *o.From > *o.To) RefuseOptions("--from lies after --to");
}

}  // namespace

void SayRefusal(const std::string& why) {
  std::fprintf(stderr, "trov-capture: %s\nTry 'trov-capture --help' for more information.\n", why.c_str());
}

void RefuseOptions(const std::string& why) {
  SayRefusal(why);
  // std::exit does not unwind the stack, so destructors of the callers' local objects do not run.
  std::exit(2);
}

// `fps` is a divisor and must be at least 1.
double LastMomentDrawn(int fps) {
  // Frame k of the music lies floor(k * 44100 / fps) samples after the music's first frame, or
  // one sample later when frames do not fall on whole samples: that depends on where the frames
  // stood when the music started. The last frame the timeline draws either way, reckoned as the
  // show reckons its clock from the music's position:
  const bool exact = kSampleRate % fps == 0;
  const auto ms = [](long long samples) { return static_cast<double>(samples * 4) / (4.0 * kSampleRate) * 1000.0; };
  // Starts one frame beyond the end and steps back until a frame falls inside. At 60 fps k = 5555
  // gives sample 4,082,925, past the end, and k = 5554 gives 4,082,190, which is returned as about
  // 92566.7 ms.
  for (long long k = kShowEndSamples * fps / kSampleRate + 1;; --k) {
    const long long samples = k * kSampleRate / fps;
    // The later of the two possible positions is tested and the earlier one returned, so the
    // result lies before the end in both cases.
    if (TimelineRowFor(ms(samples + (exact ? 0 : 1))) < kTimelineEndRow) return ms(samples);
  }
}

// The creak lies before zero: one of 2000 ms gives -1800 and -600. The largest moment must stay
// last, because CheckMoments looks at back() alone.
std::vector<double> SheetMoments(double creakMs) {
  return {-creakMs * 0.9, -creakMs * 0.3, 1500,  5000,  6500,  7600,  9200,  10500, 12200, 14800, 16600,
          21000,          36000,          52000, 56200, 60000, 66000, 75000, 80000, 86000, 90500, 92300};
}

CaptureOptions ParseCaptureOptions(int argc, char** argv) {
  CaptureOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // Takes the next argument whatever it starts with, which lets "--at -500" through, and moves
    // `i` so the loop does not read it again as a flag.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) RefuseOptions(flag + " needs a value");
      return argv[++i];
    };
    if (flag == "--help" || flag == "-h") {
      // Returns at once, so later arguments are not read and no output or job is demanded.
      o.Job = CaptureOptions::Task::Help;
      return o;
    } else if (flag == "--version") {
      o.Job = CaptureOptions::Task::Version;
      return o;
    } else if (flag == "--at") {
      SetTask(o, CaptureOptions::Task::At);
      o.At = Milliseconds(flag, value());
    } else if (flag == "--out") {
      o.Out = value();
    } else if (flag == "--sheet") {
      SetTask(o, CaptureOptions::Task::Sheet);
      o.Out = value();
    } else if (flag == "--video") {
      SetTask(o, CaptureOptions::Task::Video);
      o.Out = value();
    } else if (flag == "--bench") {
      SetTask(o, CaptureOptions::Task::Bench);
    } else if (flag == "--from") {
      o.From = Milliseconds(flag, value());
    } else if (flag == "--to") {
      o.To = Milliseconds(flag, value());
    } else if (flag == "--size") {
      const std::string size = value();
      const std::size_t x = size.find('x');
      if (x == std::string::npos || !ReadWhole(std::string_view(size).substr(0, x), 16, 7680, &o.Width) ||
          !ReadWhole(std::string_view(size).substr(x + 1), 16, 4320, &o.Height))
        RefuseOptions("--size wants WxH between 16x16 and 7680x4320, not \"" + size + "\"");
    } else if (flag == "--fps") {
      const std::string fps = value();
      if (!ReadWhole(std::string_view(fps), 1, 1000, &o.Fps))
        RefuseOptions("--fps wants a whole number from 1 to 1000, not \"" + fps + "\"");
    } else if (flag == "--seed") {
      const std::string seed = value();
      // The type is named because the literal 0 and UINT64_MAX would deduce different ones.
      if (!ReadWhole<std::uint64_t>(seed, 0, UINT64_MAX, &o.Seed))
        RefuseOptions("--seed wants a whole number from 0, not \"" + seed + "\"");
    } else if (flag == "--keep-aspect") {
      o.KeepAspect = true;
    } else {
      RefuseOptions("unknown argument \"" + flag + "\"");
    }
  }
  using Task = CaptureOptions::Task;
  if (o.Job == Task::None) RefuseOptions("nothing to do");
  if (o.Job == Task::At && o.Out.empty()) RefuseOptions("--at needs --out FILE.png");
  if (o.Job == Task::Bench && !o.Out.empty()) RefuseOptions("--out goes with --at");
  if ((o.From || o.To) && o.Job != Task::Video) RefuseOptions("--from and --to go with --video");
  if (o.Job == Task::At) CheckOutput("--out", o.Out, ".png");
  if (o.Job == Task::Sheet) CheckOutput("--sheet", o.Out, ".png");
  if (o.Job == Task::Video) CheckOutput("--video", o.Out, ".mp4");
  // Waits until the loop is over because --fps may come after --at, --from or --to, and the limits
  // depend on it.
  CheckMoments(o);
  return o;
}
