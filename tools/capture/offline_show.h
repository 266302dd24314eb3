#pragma once
// The show run offscreen with a clock that advances by exactly one frame's duration per frame:
// the sound layer mixes offline, so every position, and with it every scene, is the same on
// every run.
#include <cstdint>
#include <optional>
#include <vector>

#include "show/gl_window.h"
#include "show/launch_settings.h"
#include "show/loading.h"
#include "show/run_state.h"
#include "show/window_procedure.h"

// Where a step towards a moment left the show.
enum class MomentStep {
  Before,   // the moment is still ahead
  Reached,  // this frame is the first at or after it, drawn at full size
  Missed,   // this frame passed it in the tiny viewport
  Ended,    // the show ended first
};

class OfflineShow {
 public:
  // Lets a loading error pass, with what was made torn down.
  OfflineShow(int width, int height, int fps, std::uint64_t seed, bool keepAspect);
  OfflineShow(const OfflineShow&) = delete;
  OfflineShow& operator=(const OfflineShow&) = delete;

  bool Ok() const { return ok_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Fps() const { return fps_; }
  double CreakLengthMs() const { return creakLengthMs_; }

  // Mixes the next frame's sound (appended to `audio` when given: interleaved 16-bit stereo at
  // 44100 Hz) and draws the frame, at full size or into a tiny viewport that nobody sees.
  void Step(bool fullSize, std::vector<std::int16_t>* audio = nullptr);
  // Steps one frame towards the moment `at` (ms on the show's axis), drawing it at full size only
  // from two frames before the moment, so that the frames nobody sees cost little.
  MomentStep StepTowards(double at);
  // What the last step drew: the creak or the music phase, and its clock value in ms.
  bool InCreak() const { return inCreak_; }
  double FrameTime() const { return frameTime_; }
  // The show's time axis: negative in the creak phase (minus the creak's remaining length), the
  // music's position after.
  double ShowTime() const { return inCreak_ ? frameTime_ - creakLengthMs_ : frameTime_; }
  bool Ended() const { return !run_.Running; }  // the timeline has asked to quit
  // The frame just drawn, top row first, 3 bytes a pixel.
  std::vector<std::uint8_t> ReadRgb() const;

 private:
  int width_, height_, fps_;
  bool ok_ = false;
  long long frame_ = 0;
  bool inCreak_ = true;
  double frameTime_ = 0;
  double creakLengthMs_ = 0;
  LaunchSettings settings_;
  DemoRun run_;
  // Torn down newest first: the loaded show, the window, the class.
  std::optional<ScopedDemoWindowClass> windowClass_;
  std::optional<ScopedGLWindow> window_;
  std::optional<LoadedDemo> loaded_;
};
