// The show's own CPU time per frame for each scene of the timeline, with OpenGL switched off (the
// recording OpenGL with recording disabled), at representative moments, with the real resources.
#include <benchmark/benchmark.h>

#include "render/music_time.h"
#include "render/vector_math.h"
#include "show/loading.h"
#include "show/run_state.h"
#include "show/timeline.h"
#include "tests/support/recording_gl.h"

namespace {

constexpr double Q = kSixteenth;
constexpr double kFrameStep = 1000.0 / 60;

DemoRun g_run{CurrentModuleInstance(), nullptr, {}};  // a run without a window

void StartOnce() {
  static const bool started = [] {
    recording_gl::SetRecording(false);
    InitializeDemoHeadless(g_run, 1);
    return true;
  }();
  (void)started;
}

// One frame as the frame loop draws it, always at the same music time.
void SceneFrame(benchmark::State& state, double musicTime) {
  StartOnce();
  for (auto _ : state) {
    MusicTime = musicTime;
    UpdateStrokeWobble();
    RunTimeline(musicTime, kFrameStep);
  }
}

// Grid turning over the logo.
BENCHMARK_CAPTURE(SceneFrame, logo, 62 * Q);
// Rippling door under its glowing line drawing with rays.
BENCHMARK_CAPTURE(SceneFrame, door, 90 * Q);
// Funnel with the figure and its trail.
BENCHMARK_CAPTURE(SceneFrame, figure, 150 * Q);
// Balls, pictures and the grown spiral.
BENCHMARK_CAPTURE(SceneFrame, pole, 500 * Q);
// The largest greetings frame, all four layers and the rays of the last.
BENCHMARK_CAPTURE(SceneFrame, greetings, 700 * Q);
// The whole credits page, doubled jitter pace.
BENCHMARK_CAPTURE(SceneFrame, credits, 840 * Q);

}  // namespace

BENCHMARK_MAIN();
