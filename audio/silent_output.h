#pragma once
// Stands in for a sound device where there is none: a thread that takes one buffer of audio per
// period and drops it, on deadlines counted from its start, so that the audio is consumed at
// exactly the output rate and every position advances as if it were heard.
//
// (SDL's own dummy output sleeps whole milliseconds per buffer and the time its loop takes on top,
// so its pace wanders by ten milliseconds and more over ten seconds.)
//
// A page's program has no threads: there a timer of the page's takes the buffers that are due
// each time it fires (silent_output_web.cpp).
#include <cstdint>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

class SilentOutput {
 public:
  using Fill = void (*)(void* userdata, std::uint8_t* buffer, int bytes);

  // Runs `fill` for a buffer of `periodFrames` stereo 16-bit frames every period.
  void Start(Fill fill, std::uint32_t periodFrames, std::uint32_t frameRate);
  // Returns once the last fill has returned.
  void Stop();
#ifdef __EMSCRIPTEN__
  bool Running() const { return timer_ != 0; }

  // What the timer does each time it fires.
  void TakeDueBuffers();

 private:
  long timer_ = 0;
  Fill fill_ = nullptr;
  std::uint32_t periodFrames_ = 0, frameRate_ = 0;
  double startMs_ = 0;          // the page's clock when the buffers began to be counted
  std::uint64_t consumed_ = 0;  // frames handed out since then
#else
  bool Running() const { return thread_.joinable(); }

 private:
  std::jthread thread_;
#endif
};
