// How smooth the sound layer's clock is, and what the output thread costs while an MP3 plays.
//
// Plays the main music (or, before it exists, an MP3 that lame makes from a synthesized signal)
// on the silent output (or on the device SDL_AUDIODRIVER names), reads the position about every
// 4 ms and fits a line through position against time. For scale, the same fit is made for the
// callbacks themselves (how evenly the output consumes) and for plain interpolation from the last
// callback, from the same run.
// Usage: bench_sound_clock [seconds] [clock bandwidth in Hz]
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "audio/sound.h"
#include "audio/sound_mixer.h"
#include "tests/support/line_fit.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Twelve seconds of a chord with a beat, written as WAV and encoded by lame.
Bytes SynthesizedMp3() {
  constexpr int kRate = 44100;
  constexpr int kFrames = kRate * 12;
  std::vector<std::int16_t> samples;
  for (int i = 0; i < kFrames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double beat = std::exp(-8.0 * std::fmod(t, 60.0 / 140.0));
    const double chord = std::sin(2 * std::numbers::pi * 220 * t) + std::sin(2 * std::numbers::pi * 277.2 * t) +
                         std::sin(2 * std::numbers::pi * 329.6 * t);
    const double kick = beat * std::sin(2 * std::numbers::pi * 55 * t);
    samples.push_back(static_cast<std::int16_t>(6000 * chord + 12000 * kick));
    samples.push_back(static_cast<std::int16_t>(6000 * chord - 12000 * kick));
  }
  const auto dir = std::filesystem::temp_directory_path() / ("trov_bench_sound_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream wav(dir / "in.wav", std::ios::binary);
    const auto u32 = [&](std::uint32_t v) { wav.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { wav.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    wav.write("RIFF", 4), u32(36 + dataBytes), wav.write("WAVEfmt ", 8), u32(16), u16(1), u16(2);
    u32(kRate), u32(kRate * 4), u16(4), u16(16), wav.write("data", 4), u32(dataBytes);
    wav.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
  }
  const std::string command =
      "lame --quiet -b 192 -m j '" + (dir / "in.wav").string() + "' '" + (dir / "out.mp3").string() + "'";
  Bytes mp3 = std::system(command.c_str()) == 0 ? ReadFile(dir / "out.mp3") : Bytes{};
  std::filesystem::remove_all(dir);
  return mp3;
}

// CPU time of the thread the output runs on (ours when silent, SDL's for a device), in seconds,
// from the scheduler's own count.
double OutputThreadCpuSeconds() {
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return -1.0;
  double seconds = -1.0;
  while (const dirent* entry = readdir(tasks)) {
    const std::string task = std::string("/proc/self/task/") + entry->d_name;
    std::string name;
    std::getline(std::ifstream(task + "/comm"), name);
    if (name.rfind("SoundSilent", 0) != 0 && name.rfind("SDLAudio", 0) != 0) continue;
    unsigned long long runNanoseconds = 0;
    std::ifstream(task + "/schedstat") >> runNanoseconds;
    seconds = runNanoseconds / 1e9;
  }
  closedir(tasks);
  return seconds;
}

struct Callback {
  double time;
  std::uint64_t frame;
};
std::vector<Callback> g_callbacks;  // written by the audio thread until the output closes

void RecordCallback(double seconds, std::uint64_t frame) {
  if (g_callbacks.size() < g_callbacks.capacity()) g_callbacks.push_back({seconds, frame});
}

double Now() { return SoundClockNow(); }

// What the position would read, in seconds of output, interpolating from the last callback
// with the same queue allowance and the same clamps (frames mixed, never backward).
std::vector<Reading> PlainInterpolation(const std::vector<Reading>& readings, double start) {
  std::vector<Reading> plain;
  std::size_t next = 0;
  double previous = 0;
  for (const Reading& r : readings) {
    const double t = start + r.wall;
    while (next < g_callbacks.size() && g_callbacks[next].time <= t) ++next;
    if (next == 0) continue;
    const Callback& last = g_callbacks[next - 1];
    const double mixed = static_cast<double>(last.frame + kSoundDeviceFrames);
    double frame = last.frame - double{kSoundDeviceFrames} + (t - last.time) * kSoundOutputRate;
    frame = std::clamp(frame, previous, std::max(previous, mixed));
    previous = frame;
    plain.push_back({r.wall, frame / kSoundOutputRate});
  }
  return plain;
}

std::vector<Reading> CallbackLine(double start) {
  std::vector<Reading> line;
  for (const Callback& c : g_callbacks) {
    if (c.time >= start) line.push_back({c.time - start, static_cast<double>(c.frame) / kSoundOutputRate});
  }
  return line;
}

// The same, with a separate line for each second: what is left is jitter at the time scale of
// frames, without the slow wander of an output whose own pace drifts with the machine's load.
LineFit FitEachSecond(const std::vector<Reading>& readings) {
  LineFit worst;
  double sum2 = 0;
  std::size_t count = 0;
  for (std::size_t begin = 0; begin < readings.size();) {
    std::size_t end = begin;
    while (end < readings.size() && readings[end].wall < std::floor(readings[begin].wall) + 1.0) ++end;
    if (end - begin >= 3) {
      const std::vector<Reading> second(readings.begin() + begin, readings.begin() + end);
      const LineFit fit = FitLine(second);
      worst.maxMs = std::max(worst.maxMs, fit.maxMs);
      sum2 += fit.rmsMs * fit.rmsMs * second.size();
      count += second.size();
    }
    begin = end;
  }
  worst.rmsMs = count > 0 ? std::sqrt(sum2 / count) : 0;
  return worst;
}

void Report(const char* what, const std::vector<Reading>& readings) {
  const LineFit whole = FitLine(readings);
  const LineFit seconds = FitEachSecond(readings);
  std::printf("%-34s %8.3f %8.3f   %8.3f %8.3f\n", what, whole.maxMs, whole.rmsMs, seconds.maxMs, seconds.rmsMs);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (argc > 2) Sound().clock = OutputClock(kSoundOutputRate, std::atof(argv[2]));
  g_callbacks.reserve(static_cast<std::size_t>(seconds * 60 + 1000));
  Sound().callbackObserver = RecordCallback;

  const auto music = std::filesystem::path(__FILE__).parent_path().parent_path() / "resources/main_music.mp3";
  Bytes mp3 = ReadFile(music);
  const char* source = "resources/main_music.mp3";
  if (mp3.empty()) {
    mp3 = SynthesizedMp3();
    source = "a synthesized signal encoded by lame";
  }
  if (mp3.empty() || !SoundInit(-1, 44100, 0, nullptr)) {
    std::fprintf(stderr, "no MP3 or no output\n");
    return 1;
  }
  const SoundHandle stream = SoundStreamCreate(mp3.data(), static_cast<std::uint32_t>(mp3.size()), kSoundStreamPrescan);
  const double length = SoundChannelBytes2Seconds(stream, SoundChannelGetLength(stream));
  if (stream == 0 || length < seconds + 1) {
    std::fprintf(stderr, "the MP3 must be longer than %.0f s\n", seconds + 1);
    return 1;
  }
  SoundChannelPlay(stream, true);
  // Half a second to let the clock lock before anything is counted.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  const double start = Now();
  const double cpuStart = OutputThreadCpuSeconds();
  std::vector<Reading> readings;
  double largestBackwardMs = 0;
  double previous = -1;
  for (int i = 0; Now() - start < seconds; ++i) {
    const double due = start + i * 0.004;
    if (due > Now()) std::this_thread::sleep_for(std::chrono::duration<double>(due - Now()));
    const double before = Now();
    const double position = SoundChannelBytes2Seconds(stream, SoundChannelGetPosition(stream));
    const double wall = (before + Now()) / 2 - start;
    if (previous >= 0) largestBackwardMs = std::max(largestBackwardMs, (previous - position) * 1000);
    previous = position;
    readings.push_back({wall, position});
  }
  const double wallSeconds = Now() - start;
  const double cpuSeconds = OutputThreadCpuSeconds() - cpuStart;
  SoundFree();

  std::printf("source: %s (%.1f s), %zu readings over %.1f s\n", source, length, readings.size(), wallSeconds);
  std::printf("deviation from fitted lines, ms:   one line for the run   a line per second\n");
  std::printf("%-34s %8s %8s   %8s %8s\n", "", "largest", "RMS", "largest", "RMS");
  Report("position (goal 1 and 0.3)", readings);
  Report("  plain interpolation, same run", PlainInterpolation(readings, start));
  Report("  the callbacks themselves", CallbackLine(start));
  std::printf("largest backward step: %.3f ms (goal none)\n", largestBackwardMs);
  std::printf("position rate against real time: %.5f\n", FitLine(readings).slope);
  std::printf("output thread while the MP3 plays: %.2f %% of one core (goal under 3 %%)\n",
              cpuSeconds >= 0 ? 100.0 * cpuSeconds / wallSeconds : -1.0);
  return 0;
}
