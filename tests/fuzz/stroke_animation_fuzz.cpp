// Any bytes as a line animation: indexed, and when accepted every frame drawn, rays and lines, so
// that whatever the loader lets through is read by the renderer as the show would.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "assets/stroke_animation.h"
#include "render/stroke_renderer.h"
#include "tests/support/recording_gl.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  recording_gl::SetRecording(false);
  UseFixedJitterSeed(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PunktRita anim;
  anim.Stream = std::make_unique<MemoryStream>(std::span(data, size));
  try {
    IndexStrokeAnimation(anim);
  } catch (const StrokeDataError&) {
    return 0;
  }
  for (std::int32_t frame = 0; frame <= anim.LastFrame; ++frame) {
    DrawStrokeAnimation(anim, frame, 100000000, 4.0, {1, 1, 1, 1}, 1.0, 5.0, 16, true);
    DrawStrokeAnimation(anim, frame, 1, 4.0, {1, 1, 1, 0.5}, 1.0, 5.0, 0, false);
  }
  return 0;
}
