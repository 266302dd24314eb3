#pragma once
// The loader tune's instrument samples, synthesised.
//
// Tonal samples are one 128-frame cycle, looped; drums and the bell are one-shots rendered at
// kDrumRate. With relative note +24 every instrument plays XM's C-4 at 4 x 8363 Hz, so a cycle
// of 128 frames sounds at 261.3 Hz; finetune +2 lifts that to concert middle C.

#include <cstdint>
#include <vector>

constexpr int kCycleFrames = 128;
constexpr double kDrumRate = 4 * 8363.0;
constexpr int kChipRelativeNote = 24;
constexpr int kChipFinetune = 2;

// `harmonics`: how many of the series it keeps; the higher a voice plays, the fewer it needs.
std::vector<int16_t> PulseCycle(double duty, int harmonics);
std::vector<int16_t> SawCycle();
std::vector<int16_t> TriangleCycle();
std::vector<int16_t> KickSample();
std::vector<int16_t> SnareSample();
std::vector<int16_t> HatSample();
std::vector<int16_t> BellSample();
