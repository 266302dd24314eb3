#pragma once
// Plays a sound source of fuzzed bytes as the mixer would: reads in mixing blocks up to a cap,
// then seeks back to the start and reads once more.
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/sound_source.h"

inline void PlaySource(SoundSource* source, std::uint64_t maxFrames) {
  if (source == nullptr) return;
  constexpr std::uint32_t kBlock = 256;
  std::vector<std::int16_t> block(2 * kBlock);
  std::uint64_t played = 0;
  while (played < maxFrames && !source->AtEnd()) {
    const std::uint32_t got = source->Read(block.data(), kBlock);
    if (got < kBlock) break;
    played += got;
  }
  (void)source->Rate();
  (void)source->LengthFrames();
  (void)source->LastReadRows();
  if (source->Seek(0)) source->Read(block.data(), kBlock);
}
