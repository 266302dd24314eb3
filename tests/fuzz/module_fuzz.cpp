// Any bytes as module music: loaded and its first second played, as the loader tune is.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/sound_source_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PlaySource(OpenModuleSource(data, static_cast<std::uint32_t>(size), false).get(), kSoundOutputRate);
  return 0;
}
