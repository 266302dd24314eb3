// The show's own CPU time per frame for each scene of the timeline, with OpenGL switched off (the
// recording OpenGL with recording disabled), at representative moments, with the real resources.
#include <benchmark/benchmark.h>

#include <string>

#include "show/loading.h"
#include "platform/resources.h"
#include "audio/sound.h"
#include "render/music_time.h"
#include "render/vector_math.h"
#include "tests/support/recording_gl.h"
#include "show/timeline.h"

namespace {

constexpr double Q = kSixteenth;
constexpr double kFrameStep = 1000.0 / 60;

int g_loadedSteps = 0;
std::string g_missing;

// Steps 1 to 12: the music, the pictures and the line animations.
bool ResourcesLoaded() {
  static const bool loaded = [] {
    recording_gl::SetRecording(false);
    SoundInitOffline();
    try {
      RunLoadingSteps([](int step) { g_loadedSteps = step; });
    } catch (const ResourceNotFound& e) {
      g_missing = e.what();
    }
    return g_loadedSteps >= 12;
  }();
  return loaded;
}

// One frame as the frame loop draws it, always at the same music time.
void SceneFrame(benchmark::State& state, double musicTime) {
  if (!ResourcesLoaded()) {
    state.SkipWithError(("resources missing: " + g_missing).c_str());
    return;
  }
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
