// trov-capture: the show drawn offscreen at a fixed frame rate, never opening a window or a sound
// device, so that the same arguments always give the same pixels.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "render/music_time.h"
#include "show/timeline.h"
#include "tools/capture/contact_sheet.h"
#include "tools/capture/frame_writer.h"
#include "tools/capture/offline_show.h"
#include "tools/capture/video_encoder.h"

namespace {

constexpr double kShowEnd = 864 * kSixteenth;
constexpr char kUsage[] =
    "usage: trov-capture --at MS --out FILE.png [--size WxH] [--fps N] [--seed N]\n"
    "       trov-capture --sheet FILE.png [--size WxH] [--fps N] [--seed N]\n"
    "       trov-capture --video FILE.mp4 [--from MS] [--to MS] [--size WxH] [--fps N] [--seed N]\n"
    "       trov-capture --bench [--size WxH] [--fps N]\n"
    "\n"
    "Draws The Trov offscreen, simulating every frame from the creak's start at a fixed rate.\n"
    "MS is milliseconds of the main music; negative values lie in the creak before it.\n"
    "  --at MS --out FILE.png  the frame the show draws at that moment\n"
    "  --sheet FILE.png        a contact sheet of labelled frames from every scene\n"
    "  --video FILE.mp4        every frame with the soundtrack (H.264 and AAC, through ffmpeg);\n"
    "                          by default the whole show, from the creak to its end\n"
    "  --bench                 frame times per scene, and the whole show's render time\n"
    "  --size WxH              frame size (default 800x600)\n"
    "  --fps N                 frames per second of the simulated clock (default 60)\n"
    "  --seed N                seed of the lines' trembling (default 1)\n";

struct Options {
  enum class Task { None, At, Sheet, Video, Bench, Help };
  Task Job = Task::None;
  double At = 0;
  std::string Out;
  int Width = 800, Height = 600, Fps = 60;
  std::uint64_t Seed = 1;
  std::optional<double> From, To;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "trov-capture: %s\n%s", message.c_str(), kUsage);
  std::exit(2);
}

double Number(const std::string& flag, const char* text) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(value)) Fail(flag + " wants a number, not \"" + text + "\"");
  return value;
}

void SetTask(Options& o, Options::Task task) {
  if (o.Job != Options::Task::None) Fail("choose one of --at, --sheet, --video, --bench");
  o.Job = task;
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) Fail(flag + " needs a value");
      return argv[++i];
    };
    if (flag == "--help" || flag == "-h") {
      o.Job = Options::Task::Help;
      return o;
    } else if (flag == "--at") {
      SetTask(o, Options::Task::At);
      o.At = Number(flag, value());
    } else if (flag == "--out") {
      o.Out = value();
    } else if (flag == "--sheet") {
      SetTask(o, Options::Task::Sheet);
      o.Out = value();
    } else if (flag == "--video") {
      SetTask(o, Options::Task::Video);
      o.Out = value();
    } else if (flag == "--bench") {
      SetTask(o, Options::Task::Bench);
    } else if (flag == "--from") {
      o.From = Number(flag, value());
    } else if (flag == "--to") {
      o.To = Number(flag, value());
    } else if (flag == "--size") {
      const std::string size = value();
      int w = 0, h = 0;
      char extra = 0;
      if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 16 || h < 16 || w > 7680 || h > 4320)
        Fail("--size wants WxH between 16x16 and 7680x4320, not \"" + size + "\"");
      o.Width = w;
      o.Height = h;
    } else if (flag == "--fps") {
      const double fps = Number(flag, value());
      if (fps < 1 || fps > 1000 || fps != std::floor(fps)) Fail("--fps wants a whole number from 1 to 1000");
      o.Fps = static_cast<int>(fps);
    } else if (flag == "--seed") {
      const double seed = Number(flag, value());
      if (seed < 0 || seed != std::floor(seed) || seed > 9e15) Fail("--seed wants a whole number from 0");
      o.Seed = static_cast<std::uint64_t>(seed);
    } else {
      Fail("unknown argument \"" + flag + "\"");
    }
  }
  if (o.Job == Options::Task::None) Fail("nothing to do");
  if (o.Job == Options::Task::At && o.Out.empty()) Fail("--at needs --out FILE.png");
  if (o.Job != Options::Task::At && o.Job != Options::Task::Help && o.Job != Options::Task::Video &&
      o.Job != Options::Task::Sheet && !o.Out.empty())
    Fail("--out goes with --at");
  if ((o.From || o.To) && o.Job != Options::Task::Video) Fail("--from and --to go with --video");
  if (o.At > kShowEnd) Fail("the show ends at " + std::to_string(kShowEnd) + " ms");
  return o;
}

const char* SceneName(const OfflineShow& show) {
  static const char* const kRows[] = {"logo", "door", "figure", "pole", "greetings", "credits", "end"};
  return show.InCreak() ? "creak" : kRows[TimelineRowFor(show.FrameTime())];
}

// Steps the show to each moment in turn (sorted, ms on the show's axis) and hands over the first
// frame drawn at or after it. Frames nobody sees are drawn into a tiny viewport.
void CaptureMoments(OfflineShow& show, const std::vector<double>& moments,
                    const std::function<void(std::size_t, OfflineShow&)>& onFrame) {
  const double frameMs = 1000.0 / show.Fps();
  std::size_t next = 0;
  bool started = false;
  while (next < moments.size() && !show.Ended()) {
    const double target = moments[next];
    const double predicted = started ? show.ShowTime() + frameMs : -show.CreakLengthMs();
    // The music starts on the frame after the creak stops, wherever the creak's clock stood.
    const bool nearMusicStart = show.InCreak() && target >= 0 && show.ShowTime() >= -3 * frameMs;
    const bool fullSize = predicted >= target - 2 * frameMs || nearMusicStart;
    show.Step(fullSize);
    started = true;
    if (show.Ended()) break;
    while (next < moments.size() && show.ShowTime() >= moments[next] - 1e-6) {
      if (!fullSize) {
        std::fprintf(stderr, "trov-capture: missed the moment %.3f ms\n", moments[next]);
        std::exit(1);
      }
      onFrame(next++, show);
    }
  }
  if (next < moments.size()) {
    std::fprintf(stderr, "trov-capture: the show ended before %.3f ms\n", moments[next]);
    std::exit(1);
  }
}

int CaptureAt(OfflineShow& show, const Options& o) {
  if (o.At < -show.CreakLengthMs()) Fail("the creak begins at " + std::to_string(-show.CreakLengthMs()) + " ms");
  int result = 1;
  CaptureMoments(show, {o.At}, [&](std::size_t, OfflineShow& s) {
    if (WriteRgbPng(o.Out, s.Width(), s.Height(), s.ReadRgb())) result = 0;
    else std::fprintf(stderr, "trov-capture: cannot write %s\n", o.Out.c_str());
  });
  return result;
}

int CaptureSheet(OfflineShow& show, const Options& o) {
  const double creak = show.CreakLengthMs();
  const std::vector<double> moments = {-creak * 0.9, -creak * 0.3, 1500,  5000,  6500,  7600,  9200,  10500,
                                       12200,        14800,         16600, 21000, 36000, 52000, 56200, 60000,
                                       66000,        75000,         80000, 86000, 90500, 92300};
  ContactSheet sheet(6, 4, show.Width(), show.Height(), 3);
  CaptureMoments(show, moments, [&](std::size_t i, OfflineShow& s) {
    char label[64];
    std::snprintf(label, sizeof label, "%.0f ms %s", moments[i], SceneName(s));
    sheet.Place(static_cast<int>(i), s.ReadRgb(), label);
  });
  if (!sheet.Write(o.Out)) {
    std::fprintf(stderr, "trov-capture: cannot write %s\n", o.Out.c_str());
    return 1;
  }
  return 0;
}

void ShowProgress(double done, double total, std::chrono::steady_clock::duration elapsed) {
  const double share = std::clamp(done / total, 0.0, 1.0);
  const int width = 40, filled = static_cast<int>(share * width);
  const double seconds = std::chrono::duration<double>(elapsed).count();
  std::fprintf(stderr, "\r[%s%s] %3.0f%%  %5.1f s of show in %5.1f s", std::string(filled, '#').c_str(),
               std::string(width - filled, '.').c_str(), share * 100, done / 1000, seconds);
}

int CaptureVideo(OfflineShow& show, const Options& o) {
  if (!FfmpegAvailable()) {
    std::fprintf(stderr, "trov-capture: ffmpeg is not installed (Debian package \"ffmpeg\"); it encodes the video\n");
    return 1;
  }
  const double from = o.From.value_or(-show.CreakLengthMs()), to = o.To.value_or(kShowEnd);
  if (from > to) Fail("--from lies after --to");
  VideoEncoder encoder(o.Out, show.Width(), show.Height(), show.Fps());
  if (!encoder.Ok()) {
    std::fprintf(stderr, "trov-capture: cannot start ffmpeg\n");
    return 1;
  }
  const double frameMs = 1000.0 / show.Fps();
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::int16_t> audio;
  bool started = false, lastEncoded = false;
  for (long long frame = 0;; ++frame) {
    const double predicted = started ? show.ShowTime() + frameMs : -show.CreakLengthMs();
    show.Step(predicted >= from - 2 * frameMs || show.InCreak(), lastEncoded ? &audio : nullptr);
    started = true;
    if (show.Ended() || show.ShowTime() > to + 1e-6) break;
    lastEncoded = show.ShowTime() >= from - 1e-6;
    if (lastEncoded) encoder.Push(show.ReadRgb());
    if (frame % 30 == 0) ShowProgress(show.ShowTime() - from, to - from, std::chrono::steady_clock::now() - start);
  }
  if (lastEncoded) show.Step(false, &audio);  // the sound under the last frame
  ShowProgress(to - from, to - from, std::chrono::steady_clock::now() - start);
  std::fprintf(stderr, "\n");
  if (!encoder.Finish(audio)) {
    std::fprintf(stderr, "trov-capture: ffmpeg failed to write %s\n", o.Out.c_str());
    return 1;
  }
  std::fprintf(stderr, "trov-capture: wrote %s\n", o.Out.c_str());
  return 0;
}

int Bench(OfflineShow& show) {
  std::map<std::string, std::vector<double>> times;
  std::vector<std::string> order;
  const auto start = std::chrono::steady_clock::now();
  while (!show.Ended()) {
    const auto t0 = std::chrono::steady_clock::now();
    show.Step(true);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (show.Ended()) break;
    const std::string scene = SceneName(show);
    if (times[scene].empty()) order.push_back(scene);
    times[scene].push_back(ms);
  }
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%dx%d at %d fps\n%-10s %7s %10s %10s %10s\n", show.Width(), show.Height(), show.Fps(), "scene",
              "frames", "median ms", "p99 ms", "max ms");
  for (const std::string& scene : order) {
    std::vector<double>& t = times[scene];
    std::sort(t.begin(), t.end());
    const auto at = [&t](double q) { return t[std::min(t.size() - 1, static_cast<std::size_t>(q * t.size()))]; };
    std::printf("%-10s %7zu %10.2f %10.2f %10.2f\n", scene.c_str(), t.size(), at(0.5), at(0.99), t.back());
  }
  const double length = (show.CreakLengthMs() + kShowEnd) / 1000;
  std::printf("whole show: rendered in %.1f s, plays for %.1f s (%.2f x real time)\n", total, length, total / length);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = Parse(argc, argv);
  if (options.Job == Options::Task::Help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::signal(SIGPIPE, SIG_IGN);  // a failed ffmpeg shows as a write error
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SetMessageBoxObserver([](const char* text, const char* caption, std::uint32_t) {
    std::fprintf(stderr, "trov-capture: %s: %s\n", caption, text);
  });
  int result = 1;
  {
    OfflineShow show(options.Width, options.Height, options.Fps, options.Seed);
    if (!show.Ok()) {
      std::fprintf(stderr, "trov-capture: cannot make an offscreen OpenGL window (Mesa's EGL is needed)\n");
      return 1;
    }
    switch (options.Job) {
      case Options::Task::At: result = CaptureAt(show, options); break;
      case Options::Task::Sheet: result = CaptureSheet(show, options); break;
      case Options::Task::Video: result = CaptureVideo(show, options); break;
      case Options::Task::Bench: result = Bench(show); break;
      default: break;
    }
  }
  ShutdownPlatform();
  return result;
}
