// Any bytes as a PNG texture: decoded, and when accepted turned into the texture the show uploads.
#include <cstddef>
#include <cstdint>
#include <span>

#include "assets/png_texture.h"
#include "platform/platform.h"
#include "tests/support/recording_gl.h"

namespace {
void IgnoreMessage(const char*, const char*, std::uint32_t) {}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  recording_gl::SetRecording(false);
  SetMessageBoxObserver(IgnoreMessage);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint32_t texture = 0;
  LoadPngTexture(std::span(data, size), "fuzz", texture);
  return 0;
}
