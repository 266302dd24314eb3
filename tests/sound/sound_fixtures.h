#pragma once
// Sound fixtures made in the test: WAV bytes, an MP3 encoded from them by lame, a tiny XM module,
// and a sound layer opened for one test.
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "audio/sound.h"

using Bytes = std::vector<std::uint8_t>;

// `samples` is interleaved 16-bit; an 8-bit file keeps the top byte of each.
Bytes MakeWav(std::uint32_t rate, std::uint16_t channels, std::uint16_t bitsPerSample,
              const std::vector<std::int16_t>& samples);
// A full-scale square wave (+/-32767, `period` frames) or silence when `amplitude` is 0.
std::vector<std::int16_t> SquareWave(std::uint32_t frames, std::uint16_t channels, std::uint32_t period,
                                     std::int16_t amplitude);
// Encodes with `lame --quiet -b 192 -m j`, which writes the gapless (LAME) tag.
Bytes EncodeMp3WithLame(const Bytes& wav);

// Two channels, order list {0}, one pattern of 64 rows, speed 6 / 125 BPM, one instrument with a
// looped square sample struck on row 0 of channel 1.
Bytes MakeXm();

// Opens the layer for one test (device or offline) and closes it again.
class SoundSession {
 public:
  explicit SoundSession(bool offline);
  ~SoundSession();
  SoundSession(const SoundSession&) = delete;
  SoundSession& operator=(const SoundSession&) = delete;
  bool opened() const { return opened_; }

 private:
  bool opened_;
};

// Polls `done` every millisecond until it holds or `timeout` passes; returns whether it held.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout);
double Seconds(SoundHandle channel);  // the channel's position in seconds
