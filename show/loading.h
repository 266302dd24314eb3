#pragma once
// The loading sequence: audio output, fixed OpenGL state, the loader tune and progress bar while
// every resource is loaded, the initial demo state, then the creak. And the shutdown.
// What it loads is in assets/show_assets.h.
#include <cstdint>

#include "audio/sound.h"
#include "show/run_state.h"

// The loading sequence in turns that never wait, for a loop that draws between them or for one
// that runs them back to back: the opening (the sound output, the fixed OpenGL state, the loader
// tune) when made, then each turn one loading step under its bar, then one look at the tune's
// fade per turn, and at its end the creak.
class LoadingSequence {
 public:
  explicit LoadingSequence(DemoRun& run);
  LoadingSequence(const LoadingSequence&) = delete;
  LoadingSequence& operator=(const LoadingSequence&) = delete;

  // One turn; false once the creak plays and the show can begin.
  bool Step();

 private:
  void Finish();

  DemoRun& run_;
  SoundHandle tune_;
  int stepsDone_ = 0;
  std::uint16_t fadeRow_ = 0;
  bool finished_ = false;
};

// Owns what the loading sequence loads, from its first step on: its destruction runs
// ShutdownDemo, also when loading stopped at an error, so the sound output's thread is stopped
// and every stream freed on every way out.
class LoadedDemo {
 public:
  LoadedDemo() = default;
  ~LoadedDemo();
  LoadedDemo(const LoadedDemo&) = delete;
  LoadedDemo& operator=(const LoadedDemo&) = delete;
};

// The whole loading sequence at once.
void InitializeDemo(DemoRun& run);
// InitializeDemo for a show nobody watches or hears (the capture tool, the render tests, the
// benchmarks): the sound mixes offline, so positions move only as the caller mixes; the lines
// tremble from `seed` on; no loader tune (offline it would never fade), no progress bar, and the
// creak is not started. Lets a loading error pass, as InitializeDemo does.
void InitializeDemoHeadless(DemoRun& run, std::uint64_t seed);
// The OpenGL state the whole run shares: a cleared screen, blending, flat shading, the swap
// interval of the vertical-sync choice, and modulated textures.
void SetFixedGLState(const GLWindow& window);
// The fourteen steps of work behind the progress bar, in order: the main music's stream, the
// seven textures, the four animations, the initial demo state, the creak's stream.
constexpr int kLoadingSteps = 14;
// Runs step `step`, 1 to 14.
void RunLoadingStep(DemoRun& run, int step);
// Every step in order; `afterStep` (may be null) runs after each with its number.
void RunLoadingSteps(DemoRun& run, void (*afterStep)(int step));
// Lowers the tune's global volume by 4 when it has moved to a new row since `row`, and moves
// `row` along; false once the fade is over: the tune is silent, or cannot reach another row (not
// playing, already over, or no tune at all).
bool FadeLoaderTuneStep(SoundHandle tune, std::uint16_t& row);
// Row of the tune that is playing now, for the first FadeLoaderTuneStep.
std::uint16_t LoaderTuneRow(SoundHandle tune);
void ShutdownDemo();
