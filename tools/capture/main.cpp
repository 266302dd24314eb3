// trov-capture: the show drawn offscreen at a fixed frame rate, never opening a window or a sound
// device, so that the same arguments always give the same pixels.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/signals.h"
#include "render/music_time.h"
#include "show/timeline.h"
#include "tools/capture/capture_options.h"
#include "tools/capture/frame_writer.h"
#include "tools/capture/offline_show.h"
#include "tools/capture/video_encoder.h"
#include "tools/common/contact_sheet.h"

namespace {

constexpr double kShowEnd = 864 * kSixteenth;
int g_quitSignal = 0;

// A quit signal ends the work at the next frame; what it leaves half done is removed.
bool Interrupted() {
  if (g_quitSignal == 0) g_quitSignal = TakeQuitSignal();
  return g_quitSignal != 0;
}

int ReportInterrupted(const std::string& out) {
  std::fprintf(stderr, "\ntrov-capture: stopped by signal %d%s\n", g_quitSignal,
               out.empty() ? "" : ("; " + out + " not written").c_str());
  return 128 + g_quitSignal;
}

std::string Ms(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f ms", ms);
  return text;
}

const char* SceneName(const OfflineShow& show) {
  static const char* const kRows[] = {"logo", "door", "figure", "pole", "greetings", "credits", "end"};
  return show.InCreak() ? "creak" : kRows[TimelineRowFor(show.FrameTime())];
}

void ShowProgress(double done, double total, std::chrono::steady_clock::duration elapsed) {
  const double share = total > 0 ? std::clamp(done / total, 0.0, 1.0) : 1.0;
  const int width = 40, filled = static_cast<int>(share * width);
  const double seconds = std::chrono::duration<double>(elapsed).count();
  std::fprintf(stderr, "\r[%s%s] %3.0f%%  %5.1f s of show in %5.1f s", std::string(filled, '#').c_str(),
               std::string(width - filled, '.').c_str(), share * 100, std::max(0.0, done) / 1000, seconds);
}

enum class Outcome { Done, Interrupted, Failed };

// Steps the show to each moment in turn (sorted, ms on the show's axis) and hands over the first
// frame drawn at or after it. Frames nobody sees are drawn into a tiny viewport. Interrupted when a
// quit signal stopped it; Failed, said on standard error, when a moment was missed.
Outcome CaptureMoments(OfflineShow& show, const std::vector<double>& moments, bool progress,
                       const std::function<void(std::size_t, OfflineShow&)>& onFrame) {
  const double first = -show.CreakLengthMs();
  const auto start = std::chrono::steady_clock::now();
  std::size_t next = 0;
  for (long long frame = 0; next < moments.size() && !show.Ended(); ++frame) {
    if (Interrupted()) return Outcome::Interrupted;
    const MomentStep step = show.StepTowards(moments[next]);
    if (step == MomentStep::Ended) break;
    if (step == MomentStep::Missed) {
      std::fprintf(stderr, "trov-capture: missed the moment %s\n", Ms(moments[next]).c_str());
      return Outcome::Failed;
    }
    // One frame may be the first at or after several moments.
    while (step == MomentStep::Reached && next < moments.size() && show.ShowTime() >= moments[next] - 1e-6)
      onFrame(next++, show);
    if (progress && frame % 30 == 0)
      ShowProgress(show.ShowTime() - first, moments.back() - first, std::chrono::steady_clock::now() - start);
  }
  if (progress) std::fprintf(stderr, "\n");
  if (next < moments.size()) {
    // The options were checked against the last frame the show draws: this is a fault of ours.
    std::fprintf(stderr, "trov-capture: the show ended before %s\n", Ms(moments[next]).c_str());
    return Outcome::Failed;
  }
  return Outcome::Done;
}

// A moment before the creak is refused as a bad argument; only the loaded show knows the creak's
// length.
bool CreakMomentAccepted(const OfflineShow& show, const char* flag, double ms) {
  if (ms >= -show.CreakLengthMs()) return true;
  SayRefusal(std::string(flag) + " " + Ms(ms) + " lies before the show: the creak begins at " +
             Ms(std::ceil(-show.CreakLengthMs())));
  return false;
}

// A file finished while a quit signal came in is taken away again: a signal means nothing done.
int Wrote(const std::string& out) {
  if (Interrupted()) {
    std::remove(out.c_str());
    return ReportInterrupted(out);
  }
  std::fprintf(stderr, "trov-capture: wrote %s\n", out.c_str());
  return 0;
}

int CaptureAt(OfflineShow& show, const CaptureOptions& o) {
  if (!CreakMomentAccepted(show, "--at", o.At)) return 2;
  bool written = false;
  const Outcome outcome = CaptureMoments(show, {o.At}, false, [&](std::size_t, OfflineShow& s) {
    written = WriteRgbPng(o.Out, s.Width(), s.Height(), s.ReadRgb());
  });
  if (outcome == Outcome::Interrupted) return ReportInterrupted(o.Out);
  if (outcome == Outcome::Failed) return 1;
  if (!written) {
    std::remove(o.Out.c_str());
    std::fprintf(stderr, "trov-capture: cannot write %s\n", o.Out.c_str());
    return 1;
  }
  return Wrote(o.Out);
}

int CaptureSheet(OfflineShow& show, const CaptureOptions& o) {
  const std::vector<double> moments = SheetMoments(show.CreakLengthMs());
  ContactSheet sheet(6, 4, show.Width() / 3, show.Height() / 3);
  const Outcome outcome = CaptureMoments(show, moments, true, [&](std::size_t i, OfflineShow& s) {
    sheet.Place(static_cast<int>(i), s.ReadRgb(), s.Width(), s.Height(), Ms(moments[i]) + " " + SceneName(s));
  });
  if (outcome == Outcome::Interrupted) return ReportInterrupted(o.Out);
  if (outcome == Outcome::Failed) return 1;
  if (!WriteRgbPng(o.Out, sheet.Width(), sheet.Height(), sheet.Pixels())) {
    std::remove(o.Out.c_str());
    std::fprintf(stderr, "trov-capture: cannot write %s\n", o.Out.c_str());
    return 1;
  }
  return Wrote(o.Out);
}

int CaptureVideo(OfflineShow& show, const CaptureOptions& o) {
  if (!FfmpegAvailable()) {
    std::fprintf(stderr, "trov-capture: ffmpeg is not installed (Debian package \"ffmpeg\"); it encodes the video\n");
    return 1;
  }
  if (o.From && !CreakMomentAccepted(show, "--from", *o.From)) return 2;
  const double from = o.From.value_or(-show.CreakLengthMs()), to = o.To.value_or(kShowEnd);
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
    if (Interrupted()) {
      encoder.Abort();
      return ReportInterrupted(o.Out);
    }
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
  const std::string failure = encoder.Finish(audio);
  if (!failure.empty()) {
    std::fprintf(stderr, "trov-capture: %s; %s not written\n", failure.c_str(), o.Out.c_str());
    return 1;
  }
  return Wrote(o.Out);
}

// CPU seconds of one clock: the calling thread's, or the whole process's.
double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct SceneTimes {
  std::vector<double> wallMs;
  double threadCpu = 0;   // s, the drawing thread: the show and Mesa's work on its thread
  double processCpu = 0;  // s, every thread, Mesa's rasteriser threads included
};

// A frame at 60 Hz has this long to be drawn.
constexpr double kFrameBudgetMs = 1000.0 / 60;

int Bench(OfflineShow& show) {
  std::map<std::string, SceneTimes> times;
  std::vector<std::string> order;
  const auto start = std::chrono::steady_clock::now();
  while (!show.Ended()) {
    if (Interrupted()) return ReportInterrupted("");
    const double thread0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID), process0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const auto t0 = std::chrono::steady_clock::now();
    show.Step(true);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (show.Ended()) break;
    const std::string scene = SceneName(show);
    SceneTimes& s = times[scene];
    if (s.wallMs.empty()) order.push_back(scene);
    s.wallMs.push_back(ms);
    s.threadCpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0;
    s.processCpu += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
  }
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%dx%d at %d fps; budget %.1f ms a frame\n%-10s %7s %10s %10s %10s %8s %12s %9s\n", show.Width(),
              show.Height(), show.Fps(), kFrameBudgetMs, "scene", "frames", "median ms", "p99 ms", "max ms", "budget",
              "cpu ms/frame", "drawing %");
  for (const std::string& scene : order) {
    SceneTimes& s = times[scene];
    std::vector<double>& t = s.wallMs;
    std::sort(t.begin(), t.end());
    const auto at = [&t](double q) { return t[std::min(t.size() - 1, static_cast<std::size_t>(q * t.size()))]; };
    const char* verdict = at(0.99) <= kFrameBudgetMs ? "ok" : "over";
    std::printf("%-10s %7zu %10.2f %10.2f %10.2f %8s %12.2f %8.0f%%\n", scene.c_str(), t.size(), at(0.5), at(0.99),
                t.back(), verdict, s.processCpu * 1000 / t.size(),
                s.processCpu > 0 ? 100 * s.threadCpu / s.processCpu : 0);
  }
  const double length = (show.CreakLengthMs() + kShowEnd) / 1000;
  std::printf("whole show: rendered in %.1f s, plays for %.1f s (%.2f x real time)\n", total, length, total / length);
  std::printf(
      "cpu: every thread's; drawing: the share of the drawing thread, which runs the show and Mesa's\n"
      "front end (the show's own share, without OpenGL, is what bench_scene_cpu measures)\n");
  return 0;
}

int Run(const CaptureOptions& options) {
  OfflineShow show(options.Width, options.Height, options.Fps, options.Seed, options.KeepAspect);
  if (!show.Ok()) {
    std::fprintf(stderr, "trov-capture: cannot make an offscreen OpenGL window (Mesa's EGL is needed)\n");
    return 1;
  }
  switch (options.Job) {
    case CaptureOptions::Task::At: return CaptureAt(show, options);
    case CaptureOptions::Task::Sheet: return CaptureSheet(show, options);
    case CaptureOptions::Task::Video: return CaptureVideo(show, options);
    case CaptureOptions::Task::Bench: return Bench(show);
    default: return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  CatchQuitSignals();
  const CaptureOptions options = ParseCaptureOptions(argc, argv);
  if (options.Job == CaptureOptions::Task::Help) {
    std::fputs(kCaptureUsage, stdout);
    return 0;
  }
  if (options.Job == CaptureOptions::Task::Version) {
    std::printf("trov-capture %s\n", TROV_VERSION);
    return 0;
  }
  std::signal(SIGPIPE, SIG_IGN);  // a failed ffmpeg shows as a write error
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SetMessageBoxObserver([](const char* text, const char* caption, std::uint32_t) {
    std::fprintf(stderr, "trov-capture: %s: %s\n", caption, text);
  });
  int result = 1;
  try {
    result = Run(options);
  } catch (const std::exception& error) {
    // A resource the show cannot load: said as the show says it, in a line of our own.
    std::fprintf(stderr, "trov-capture: %s\n", error.what());
    result = 1;
  }
  ShutdownPlatform();
  return result;
}
