// The loading sequence's own cost and the heaviest stroke call, with OpenGL switched off (the
// recording OpenGL with recording disabled): what the show itself spends, apart from the driver.
#include "show/loading.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "assets/show_assets.h"
#include "audio/sound.h"
#include "render/stroke_renderer.h"
#include "render/vector_math.h"
#include "show/run_state.h"
#include "tests/support/recording_gl.h"

namespace {

DemoRun g_run{CurrentModuleInstance(), nullptr, {}};  // a run without a window

void LoadOnce() {
  static const bool loaded = [] {
    recording_gl::SetRecording(false);
    InitializeDemoHeadless(g_run, 1);
    return true;
  }();
  (void)loaded;
}

// Every resource decoded and indexed, without the loader tune's fade (which waits for the music).
void LoadingSteps(benchmark::State& state) {
  LoadOnce();
  SoundStreamFree(MainMusic);
  SoundStreamFree(CreakSound);
  for (auto _ : state) {
    RunLoadingSteps(g_run, nullptr);
    state.PauseTiming();
    SoundStreamFree(MainMusic);
    SoundStreamFree(CreakSound);
    state.ResumeTiming();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(LoadingSteps)->Unit(benchmark::kMillisecond)->Iterations(5);

// All four greetings layers on the largest frame, rays included, as the scene draws them.
void GreetingsLayers(benchmark::State& state) {
  LoadOnce();
  StrokeWobble = MakeVec3(0.2, -0.1, 1.4);
  struct Layer {
    double Alpha, TimeStep;
    bool Rays;
  };
  const Layer layers[] = {{1.0, 16, false}, {0.6, 0, false}, {0.4, 0, false}, {0.05, 0, true}};
  for (auto _ : state) {
    for (const Layer& layer : layers)
      DrawStrokeAnimation(GreetingsAnim, 1023, 10000000, 4.0, {1, 1, 1, layer.Alpha}, 1.75, 5.0, layer.TimeStep,
                          layer.Rays);
  }
}
BENCHMARK(GreetingsLayers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
