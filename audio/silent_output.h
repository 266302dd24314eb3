#pragma once
// Stands in for a sound device where there is none: a thread that takes one buffer of audio per
// period and drops it, on deadlines counted from its start, so that the audio is consumed at
// exactly the output rate and every position advances as if it were heard.
//
// (SDL's own dummy output sleeps whole milliseconds per buffer and the time its loop takes on top,
// so its pace wanders by ten milliseconds and more over ten seconds.)
#include <cstdint>
#include <thread>

class SilentOutput {
 public:
  using Fill = void (*)(void* userdata, std::uint8_t* buffer, int bytes);

  // Runs `fill` for a buffer of `periodFrames` stereo 16-bit frames every period.
  void Start(Fill fill, std::uint32_t periodFrames, std::uint32_t frameRate);
  // Returns once the last fill has returned.
  void Stop();
  bool Running() const { return thread_.joinable(); }

 private:
  std::jthread thread_;
};
