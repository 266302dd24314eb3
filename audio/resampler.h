#pragma once
// Band-limited rate conversion of 16-bit audio: a windowed sinc, tabulated once.
#include <cstdint>
#include <span>
#include <vector>

// `channels` (1 or 2) interleaved input frames at `fromRate` become `frames` interleaved stereo
// frames at `toRate`; a mono input plays on both sides. Equal rates copy the samples unchanged.
std::vector<std::int16_t> ResampleToStereo(std::span<const std::int16_t> samples, unsigned channels,
                                           std::uint32_t fromRate, std::uint32_t toRate, std::uint64_t frames);
