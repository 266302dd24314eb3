// Writes the door creak: make_creak <output.wav>
#include <cstdio>

#include "tools/music/common/byte_writer.h"
#include "tools/music/common/wav_file.h"
#include "tools/music/creak/creak_model.h"

// Exits with 2 on wrong usage, before any synthesis, with 1 when the file cannot be written and 0
// on success. The output is mono.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output.wav>\n", argv[0]);
    return 2;
  }
  if (!WriteFileBytes(argv[1], EncodeWav16(kCreakRate, 1, ToPcm16(SynthesizeCreak())))) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
