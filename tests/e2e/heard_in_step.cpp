// Reads what a run of the show put on the screen and into the sound server, both stamped by one
// wall clock, and says when the music's first sample and the greetings' cut were heard, when the
// picture turned white for the logo and cut to the greetings, and how many 100 ms windows of the
// heard music differ from the music itself.
//
//   heard_in_step MUSIC.raw HEARD.raw HEARD_PACKETS.csv PICTURE.raw PICTURE_TIMES.csv
//
// The .raw sound files are 44100 Hz 16-bit stereo; HEARD_PACKETS lists "seconds,bytes" for each
// packet the recorder took from the server, in order; PICTURE is 64 x 48 8-bit grey frames and
// PICTURE_TIMES the seconds of each. Prints one "name value" line per figure; exits 1 when the
// files cannot be read or the music is not found in what was heard.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kRate = 44100;
constexpr std::size_t kFramePixels = 64 * 48;
// The greetings start at sixteenth 512 of the music, 4725 frames a sixteenth at 140 BPM.
constexpr std::size_t kGreetingsFrame = 512 * 4725;
constexpr std::size_t kWindowFrames = 4410;  // 100 ms
// Decoders round differently by a step or two; a gap or a shift is thousands of steps off.
constexpr int kSampleTolerance = 4;

std::vector<char> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "heard_in_step: cannot read %s\n", path);
    std::exit(1);
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::int16_t> ReadSamples(const char* path) {
  const std::vector<char> bytes = ReadFile(path);
  std::vector<std::int16_t> samples(bytes.size() / 4 * 2);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                           static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
  return samples;
}

// Each line's numbers, comma-separated.
std::vector<std::vector<double>> ReadCsv(const char* path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "heard_in_step: cannot read %s\n", path);
    std::exit(1);
  }
  std::vector<std::vector<double>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<double> row;
    for (std::size_t at = 0; at < line.size();) {
      std::size_t end = line.find(',', at);
      if (end == std::string::npos) end = line.size();
      row.push_back(std::strtod(line.substr(at, end - at).c_str(), nullptr));
      at = end + 1;
    }
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

bool FramesMatch(const std::vector<std::int16_t>& a, std::size_t atA, const std::vector<std::int16_t>& b,
                 std::size_t atB, std::size_t frames) {
  for (std::size_t i = 0; i < 2 * frames; ++i)
    if (std::abs(a[2 * atA + i] - b[2 * atB + i]) > kSampleTolerance) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fputs("usage: heard_in_step MUSIC.raw HEARD.raw HEARD_PACKETS.csv PICTURE.raw PICTURE_TIMES.csv\n", stderr);
    return 2;
  }
  const std::vector<std::int16_t> music = ReadSamples(argv[1]);
  const std::vector<std::int16_t> heard = ReadSamples(argv[2]);
  const auto packets = ReadCsv(argv[3]);
  const std::vector<char> picture = ReadFile(argv[4]);
  const auto pictureTimes = ReadCsv(argv[5]);
  const std::size_t musicFrames = music.size() / 2, heardFrames = heard.size() / 2;

  // The music's first sounding stretch, found in what was heard: where it starts tells where the
  // music's frame 0 was heard.
  std::size_t firstSound = 0;
  while (firstSound < musicFrames && std::abs(music[2 * firstSound]) + std::abs(music[2 * firstSound + 1]) < 64)
    ++firstSound;
  constexpr std::size_t kProbe = 2048;
  if (firstSound + kProbe > musicFrames) return std::fputs("heard_in_step: the music is silent\n", stderr), 1;
  std::size_t found = heardFrames;
  for (std::size_t at = firstSound; at + kProbe <= heardFrames; ++at)
    if (FramesMatch(heard, at, music, firstSound, kProbe)) {
      found = at;
      break;
    }
  if (found == heardFrames) return std::fputs("heard_in_step: the music was not heard\n", stderr), 1;
  // A quiet start matches a few frames either side as well: the closest over a second decides.
  const auto distance = [&](std::size_t at) {
    const std::size_t span = std::min<std::size_t>({44100, musicFrames - firstSound, heardFrames - at});
    double sum = 0;
    for (std::size_t i = 0; i < 2 * span; ++i) sum += std::abs(heard[2 * at + i] - music[2 * firstSound + i]);
    return sum;
  };
  const std::size_t searchedTo = found + 32;
  for (std::size_t at = found; at <= searchedTo && at + kProbe <= heardFrames; ++at)
    if (distance(at) < distance(found)) found = at;
  const std::size_t musicStart = found - firstSound;  // heard frame of the music's frame 0

  // The recorder stamps a packet when it takes it, after its last frame came: each stamp bounds
  // the heard clock from above, and the earliest of them, frame for frame, is the clock itself.
  // The sink's clock drifts from the wall clock by a few hundred parts per million, so the clock
  // at a moment is read from the packets heard within two seconds of it.
  std::vector<std::pair<double, double>> stamped;  // (frames heard by the packet's end, stamp)
  double counted = 0;
  for (const auto& packet : packets) {
    counted += packet.at(1) / 4;
    stamped.emplace_back(counted, packet.at(0));
  }
  const auto heardAt = [&](std::size_t frame) {  // wall time of heard frame `frame`
    double at = 1e300;
    for (const auto& [end, stamp] : stamped)
      if (std::fabs(end - static_cast<double>(frame)) < 2 * kRate)
        at = std::min(at, stamp - (end - static_cast<double>(frame)) / kRate);
    return at;
  };
  std::printf("heard_frames %zu\npackets_frames %.0f\n", heardFrames, counted);

  // 100 ms windows of the music from its first sample to the end of what was heard.
  std::size_t windows = 0, mismatched = 0;
  double firstMismatch = -1;
  for (std::size_t w = 0; musicStart + (w + 1) * kWindowFrames <= heardFrames && (w + 1) * kWindowFrames <= musicFrames;
       ++w, ++windows) {
    if (FramesMatch(heard, musicStart + w * kWindowFrames, music, w * kWindowFrames, kWindowFrames)) continue;
    if (mismatched++ == 0) firstMismatch = static_cast<double>(w * kWindowFrames) / kRate;
  }
  std::printf("windows %zu\nwindows_off %zu\nfirst_off_s %.3f\n", windows, mismatched, firstMismatch);

  // The picture: the mean grey of each frame.
  const std::size_t frames = std::min(picture.size() / kFramePixels, pictureTimes.size());
  std::vector<double> grey(frames);
  for (std::size_t f = 0; f < frames; ++f) {
    double sum = 0;
    for (std::size_t p = 0; p < kFramePixels; ++p) sum += static_cast<std::uint8_t>(picture[f * kFramePixels + p]);
    grey[f] = sum / kFramePixels;
  }
  // The first frame within half a second of the moment that passes `test`, or -1.
  const auto firstFrameNear = [&](double moment, auto test) {
    for (std::size_t f = 0; f < frames; ++f) {
      const double at = pictureTimes[f].at(0);
      if (at >= moment - 0.5 && at <= moment + 0.5 && test(grey[f])) return static_cast<long>(f);
    }
    return -1L;
  };
  const auto report = [&](const char* name, double sample, long frame) {
    if (frame < 0) return std::printf("%s_ms none\n", name), void();
    std::printf("%s_ms %.1f\n", name, (pictureTimes[frame].at(0) - sample) * 1000);
    if (frame > 0) std::printf("%s_frame_before_ms %.1f\n", name, (pictureTimes[frame - 1].at(0) - sample) * 1000);
  };
  const double musicHeard = heardAt(musicStart);
  // The logo clears the screen white from the music's first frame; the creak before it is dark.
  report("logo_white", musicHeard, firstFrameNear(musicHeard, [](double g) { return g > 200; }));
  if (musicStart + kGreetingsFrame < heardFrames) {
    const double cutHeard = heardAt(musicStart + kGreetingsFrame);
    std::printf("sink_drift_ppm %.0f\n", ((cutHeard - musicHeard) * kRate / kGreetingsFrame - 1) * 1e6);
    // From the bright pole to the greetings' dark backdrop.
    report("greetings_cut", cutHeard, firstFrameNear(cutHeard, [](double g) { return g < 80; }));
  } else {
    std::puts("greetings_cut_ms unheard");
  }
  if (frames > 1)
    std::printf("picture_interval_ms %.1f\n",
                (pictureTimes[frames - 1].at(0) - pictureTimes[0].at(0)) / static_cast<double>(frames - 1) * 1000);
  return 0;
}
