/*
 * Builds the tests' WAV and XM input byte by byte in memory, and opens and closes the sound layer
 * around a test. The Put helpers append to the end of a Bytes vector, so the order of calls in
 * MakeWav and MakeXm is the file layout, and an added or resized field shifts everything behind
 * it. A finished WAV can go on through a temporary directory to the external lame program and come
 * back as MP3 bytes. Tests then hand these bytes to the layer that a SoundSession holds open.
 */
#include "tests/sound/sound_fixtures.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

void Put(Bytes& out, const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  out.insert(out.end(), p, p + size);
}
// Fills exactly `width` bytes: "sound test" in 20 gives ten letters and ten zeros, while "RIFF" in
// 4 loses its terminator, as a chunk name must.
void PutText(Bytes& out, const char* text, std::size_t width) {
  Bytes field(width, 0);
  std::memcpy(field.data(), text, std::min(width, std::strlen(text)));
  Put(out, field.data(), width);
}
void PutU8(Bytes& out, std::uint8_t v) { out.push_back(v); }
void PutU16(Bytes& out, std::uint16_t v) { Put(out, &v, 2); }  // little-endian hosts only
void PutU32(Bytes& out, std::uint32_t v) { Put(out, &v, 4); }
void PutZeros(Bytes& out, std::size_t n) { out.insert(out.end(), n, 0); }

}  // namespace

Bytes MakeWav(std::uint32_t rate, std::uint16_t channels, std::uint16_t bitsPerSample,
              const std::vector<std::int16_t>& samples) {
  Bytes data;
  for (std::int16_t s : samples) {
    if (bitsPerSample == 8) {
      // 8-bit WAV samples are unsigned around 128: -32768 becomes 0, 0 becomes 128 and 32767
      // becomes 255.
      PutU8(data, static_cast<std::uint8_t>((s >> 8) + 128));
    } else {
      PutU16(data, static_cast<std::uint16_t>(s));
    }
  }
  const std::uint16_t blockAlign = channels * bitsPerSample / 8;
  Bytes wav;
  PutText(wav, "RIFF", 4);
  // Counts what follows this field: 4 for "WAVE", 24 for the format chunk and 8 for the data
  // chunk's head.
  PutU32(wav, static_cast<std::uint32_t>(36 + data.size()));
  PutText(wav, "WAVE", 4);
  PutText(wav, "fmt ", 4);
  PutU32(wav, 16);
  PutU16(wav, 1);
  PutU16(wav, channels);
  PutU32(wav, rate);
  PutU32(wav, rate * blockAlign);
  PutU16(wav, blockAlign);
  PutU16(wav, bitsPerSample);
  PutText(wav, "data", 4);
  PutU32(wav, static_cast<std::uint32_t>(data.size()));
  Put(wav, data.data(), data.size());
  return wav;
}

std::vector<std::int16_t> SquareWave(std::uint32_t frames, std::uint16_t channels, std::uint32_t period,
                                     std::int16_t amplitude) {
  std::vector<std::int16_t> samples;
  samples.reserve(std::size_t{frames} * channels);
  for (std::uint32_t i = 0; i < frames; ++i) {
    // An odd period gives its extra frame to the low half: period 5 is two frames high, three low.
    const auto value = static_cast<std::int16_t>(i % period < period / 2 ? amplitude : -amplitude);
    samples.insert(samples.end(), channels, value);
  }
  return samples;
}

Bytes EncodeMp3WithLame(const Bytes& wav) {
  // Process id and clock reading keep test processes running side by side out of each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("trov_sound_" + std::to_string(getpid()) + "_" +
                    std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(dir);
  const auto in = dir / "in.wav";
  const auto out = dir / "out.mp3";
  // The unnamed stream closes at the end of this statement, so the file is complete before lame
  // reads it.
  std::ofstream(in, std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  const std::string command = "lame --quiet -b 192 -m j '" + in.string() + "' '" + out.string() + "'";
  const int status = std::system(command.c_str());
  std::ifstream file(out, std::ios::binary);
  Bytes mp3((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Removed before the status is looked at, so a failed run leaves no directory behind.
  std::filesystem::remove_all(dir);
  if (status != 0 || mp3.empty()) throw std::runtime_error("lame failed: " + command);
  return mp3;
}

Bytes MakeXm() {
  constexpr std::uint16_t kChannels = 2;
  constexpr std::uint16_t kRows = 64;
  Bytes xm;
  PutText(xm, "Extended Module: ", 17);
  PutText(xm, "sound test", 20);
  PutU8(xm, 0x1A);
  PutText(xm, "trov tests", 20);
  PutU16(xm, 0x0104);
  // 4 for this field, 16 for the eight 16-bit fields and 256 for the order table.
  PutU32(xm, 276);  // header size, counted from this field
  PutU16(xm, 1);    // song length (orders)
  PutU16(xm, 0);    // restart position
  PutU16(xm, kChannels);
  PutU16(xm, 1);  // patterns
  PutU16(xm, 1);  // instruments
  PutU16(xm, 1);  // linear frequency table
  PutU16(xm, 6);  // speed
  PutU16(xm, 125);
  PutZeros(xm, 256);  // order table: pattern 0

  // Five bytes a cell, 640 in all; a note byte below 128 marks a cell stored in full, and zeros
  // are an empty cell.
  Bytes pattern(std::size_t{kRows} * kChannels * 5, 0);
  pattern[0] = 49;  // C-4
  pattern[1] = 1;   // instrument 1
  PutU32(xm, 9);
  PutU8(xm, 0);
  PutU16(xm, kRows);
  PutU16(xm, static_cast<std::uint16_t>(pattern.size()));
  Put(xm, pattern.data(), pattern.size());

  constexpr std::uint32_t kSampleLength = 64;
  // 33 bytes up to the sample header size, then 206 zeros, the fade-out's 2 and 22 more.
  PutU32(xm, 263);  // instrument header size
  PutText(xm, "square", 22);
  PutU8(xm, 0);
  PutU16(xm, 1);                               // samples
  PutU32(xm, 40);                              // sample header size
  PutZeros(xm, 96 + 48 + 48 + 2 + 6 + 2 + 4);  // keymap, envelopes and their settings, vibrato
  PutU16(xm, 0);                               // fade-out
  PutZeros(xm, 22);
  PutU32(xm, kSampleLength);
  PutU32(xm, 0);              // loop start
  PutU32(xm, kSampleLength);  // loop length
  PutU8(xm, 64);              // volume
  PutU8(xm, 0);               // finetune
  PutU8(xm, 1);               // forward loop, 8-bit
  PutU8(xm, 128);             // panning
  PutU8(xm, 0);               // relative note
  PutU8(xm, 0);
  PutText(xm, "square", 22);
  std::int8_t previous = 0;
  for (std::uint32_t i = 0; i < kSampleLength; ++i) {  // delta-coded
    const std::int8_t value = i < kSampleLength / 2 ? 100 : -100;
    // The drop from 100 to -100 is -200, stored as 56; a reader adding in 8 bits gets 156, which
    // is -100 again.
    PutU8(xm, static_cast<std::uint8_t>(value - previous));
    previous = value;
  }
  return xm;
}

// A failed open does not throw; the test has to ask opened().
SoundSession::SoundSession(bool offline) : opened_(offline ? SoundInitOffline() : SoundInit(-1, 44100, 0, nullptr)) {}

SoundSession::~SoundSession() { SoundFree(); }

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition is tested before the deadline, so one that holds after the last sleep still
  // counts.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

double Seconds(SoundHandle channel) { return SoundChannelBytes2Seconds(channel, SoundChannelGetPosition(channel)); }
