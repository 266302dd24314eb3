#pragma once
// The show run offscreen with a clock that advances by exactly one frame's duration per frame:
// the sound layer mixes offline, so every position, and with it every scene, is the same on
// every run.
#include <cstdint>
#include <vector>

#include "show/gl_window.h"

class OfflineShow {
 public:
  OfflineShow(int width, int height, int fps, std::uint64_t seed);
  ~OfflineShow();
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
  // What the last step drew: the creak or the music phase, and its clock value in ms.
  bool InCreak() const { return inCreak_; }
  double FrameTime() const { return frameTime_; }
  // The show's time axis: negative in the creak phase (minus the creak's remaining length), the
  // music's position after.
  double ShowTime() const { return inCreak_ ? frameTime_ - creakLengthMs_ : frameTime_; }
  bool Ended() const;  // the timeline has asked to quit
  // The frame just drawn, top row first, 3 bytes a pixel.
  std::vector<std::uint8_t> ReadRgb() const;

 private:
  int width_, height_, fps_;
  bool ok_ = false;
  long long frame_ = 0;
  bool inCreak_ = true;
  double frameTime_ = 0;
  double creakLengthMs_ = 0;
  ApplicationInfo appInfo_{};
  KeyState keys_{};
  GLWindow window_{};
};
