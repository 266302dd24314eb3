// Any bytes as an MP3 stream, scanned first as the main music is, then played through.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/sound_source_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PlaySource(OpenMp3Source(data, static_cast<std::uint32_t>(size), true).get(), 10 * kSoundOutputRate);
  PlaySource(OpenMp3Source(data, static_cast<std::uint32_t>(size), false).get(), kSoundOutputRate);
  return 0;
}
