// The committed door creak.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tools/music/analysis/measures.h"
#include "tools/music/analysis/wave_reader.h"
#include "tools/music/creak/creak_model.h"

namespace {

Wave ReadCreak() { return ParseWave(ReadFileBytes(TROV_MUSIC_RESOURCES "/creak.wav")); }

TEST(Creak, IsMono8000HzSixteenBitPcmOf54400Samples) {
  const Wave wave = ReadCreak();
  EXPECT_EQ(wave.format, 1);
  EXPECT_EQ(wave.channels, 1);
  EXPECT_EQ(wave.rate, 8000u);
  EXPECT_EQ(wave.bits, 16);
  EXPECT_EQ(wave.samples.size(), 54400u) << "the door scene steps its frames by the creak's length";
}

// The door steps one frame per fifth of the sound: each fifth is one push that swells in its
// middle and dies away towards its ends.
TEST(Creak, SwellsOncePerFifth) {
  const Wave wave = ReadCreak();
  ASSERT_FALSE(wave.samples.empty());
  const double fifth = wave.samples.size() / 5.0;
  const auto rms = [&](double from, double to) {
    const size_t begin = static_cast<size_t>(std::max(0.0, from)),
                 end = std::min(wave.samples.size(), static_cast<size_t>(to));
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i) sum += static_cast<double>(wave.samples[i]) * wave.samples[i];
    return std::sqrt(sum / static_cast<double>(end - begin));
  };
  for (int push = 0; push < 5; ++push) {
    const double start = push * fifth, middle = rms(start + 0.3 * fifth, start + 0.7 * fifth);
    EXPECT_GT(middle, 500.0) << "push " << push << " is heard";
    EXPECT_GT(middle, 4.0 * rms(start - 0.04 * fifth, start + 0.04 * fifth)) << "push " << push << " starts quietly";
    EXPECT_GT(middle, 4.0 * rms(start + 0.96 * fifth, start + 1.04 * fifth)) << "push " << push << " ends quietly";
  }
}

// Each push rings its own way: the hinge glides through its own stretch of A minor, so no two
// pushes put their power in the same sixth-octaves of the hinge's range. A creak of repeated
// blocks has pushes alike to 0.98.
TEST(Creak, EachPushRingsInItsOwnRegister) {
  const Wave wave = ReadCreak();
  ASSERT_FALSE(wave.samples.empty());
  const size_t fifth = wave.samples.size() / 5;
  std::vector<std::vector<double>> pushes;
  for (size_t push = 0; push < 5; ++push) {
    std::vector<float> part;
    for (size_t i = push * fifth; i < (push + 1) * fifth; ++i) part.push_back(wave.samples[i] / 32768.0f);
    const std::vector<double> spectrum = PowerSpectrum(part, 1024);
    std::vector<double> bands;
    for (double low = 150.0; low < 1500.0; low *= std::exp2(1.0 / 6.0))
      bands.push_back(BandPower(spectrum, 8000.0, low, low * std::exp2(1.0 / 6.0)));
    pushes.push_back(bands);
  }
  for (size_t a = 0; a < pushes.size(); ++a) {
    for (size_t b = a + 1; b < pushes.size(); ++b) {
      double ab = 0.0, aa = 0.0, bb = 0.0;
      for (size_t k = 0; k < pushes[a].size(); ++k) {
        ab += pushes[a][k] * pushes[b][k];
        aa += pushes[a][k] * pushes[a][k];
        bb += pushes[b][k] * pushes[b][k];
      }
      EXPECT_LT(ab / std::sqrt(aa * bb), 0.9) << "pushes " << a << " and " << b;
    }
  }
}

}  // namespace

namespace {

// What the 8 kHz file cannot hold must vanish in the downsampler rather than fold back into the
// band as a false tone; what it can hold passes unchanged.
TEST(CreakDownsampler, StopsWhatWouldFoldBackAndPassesTheBand) {
  const auto gainDb = [](double hz) {
    std::vector<double> tone(16384);
    for (size_t i = 0; i < tone.size(); ++i)
      tone[i] = std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / 64000.0);
    const std::vector<double> output = DownsampleToCreakRate(tone);
    double sum = 0.0;
    for (size_t i = 200; i + 200 < output.size(); ++i) sum += output[i] * output[i];
    return 10.0 * std::log10(2.0 * sum / static_cast<double>(output.size() - 400) + 1e-30);
  };
  for (double hz : {100.0, 1000.0, 3000.0, 3400.0}) EXPECT_NEAR(gainDb(hz), 0.0, 1.0) << hz << " Hz";
  for (double hz : {4400.0, 7000.0, 12000.0, 20000.0, 31900.0}) EXPECT_LT(gainDb(hz), -60.0) << hz << " Hz";
}

}  // namespace
