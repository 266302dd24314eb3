// Any bytes as a WAV stream: parsed, converted and played through.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/sound_source_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PlaySource(OpenWavSource(data, static_cast<std::uint32_t>(size)).get(), 10 * kSoundOutputRate);
  return 0;
}
