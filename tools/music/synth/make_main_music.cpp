// Writes the main music: make_main_music <output.mp3> [<output.wav>]
// The optional WAV is the mix before encoding, for listening and measuring.
#include <cstdio>
#include <exception>

#include "tools/music/common/byte_writer.h"
#include "tools/music/common/wav_file.h"
#include "tools/music/synth/mixer.h"
#include "tools/music/synth/mp3_encoder.h"

namespace {

// One rendered StereoBuffer feeds both outputs: it goes to the MP3 encoder as it is, and when a
// second path is given it is woven here into left, right pairs and converted to 16-bit samples for
// the WAV.
std::vector<int16_t> Interleaved(const StereoBuffer& audio) {
  std::vector<float> samples;
  samples.reserve(2 * audio.Frames());
  for (size_t i = 0; i < audio.Frames(); ++i) {
    samples.push_back(audio.left[i]);
    samples.push_back(audio.right[i]);
  }
  return ToPcm16(samples);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s <output.mp3> [<output.wav>]\n", argv[0]);
    return 2;
  }
  try {
    const StereoBuffer audio = RenderMainMusic(ComposeMainMusic());
    // The encoding finishes before WriteFileBytes is called, so an encoder exception leaves the
    // file at argv[1] untouched.
    if (!WriteFileBytes(argv[1], EncodeMp3(audio))) {
      std::fprintf(stderr, "cannot write %s\n", argv[1]);
      return 1;
    }
    // The MP3 is already written here and stays if the WAV fails.
    if (argc == 3 && !WriteFileBytes(argv[2], EncodeWav16(44100, 2, Interleaved(audio)))) {
      std::fprintf(stderr, "cannot write %s\n", argv[2]);
      return 1;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
