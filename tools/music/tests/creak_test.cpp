// The committed door creak.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<unsigned char> ReadCreak() {
    std::ifstream file(TROV_MUSIC_RESOURCES "/creak.wav", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

uint32_t U32(const std::vector<unsigned char>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}
uint16_t U16(const std::vector<unsigned char>& bytes, size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); }

struct Wave {
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples;
};

// Walks the RIFF chunks rather than assuming where they lie.
Wave ParseWave(const std::vector<unsigned char>& bytes) {
    Wave wave;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) return wave;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = U32(bytes, at + 4);
        if (at + 8 + size > bytes.size()) break;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            wave.format = U16(bytes, at + 8);
            wave.channels = U16(bytes, at + 10);
            wave.rate = U32(bytes, at + 12);
            wave.bits = U16(bytes, at + 22);
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            for (size_t i = 0; i + 1 < size; i += 2) wave.samples.push_back(static_cast<int16_t>(U16(bytes, at + 8 + i)));
        }
        at += 8 + size + (size & 1);
    }
    return wave;
}

TEST(Creak, IsMono8000HzSixteenBitPcmOfAbout6Point8Seconds) {
    const Wave wave = ParseWave(ReadCreak());
    EXPECT_EQ(wave.format, 1);
    EXPECT_EQ(wave.channels, 1);
    EXPECT_EQ(wave.rate, 8000u);
    EXPECT_EQ(wave.bits, 16);
    EXPECT_NEAR(wave.samples.size() / 8000.0, 6.8, 0.05);
}

// The door steps one frame per fifth of the sound: each fifth is one push that swells in its
// middle and dies away towards its ends.
TEST(Creak, SwellsOncePerFifth) {
    const Wave wave = ParseWave(ReadCreak());
    ASSERT_FALSE(wave.samples.empty());
    const double fifth = wave.samples.size() / 5.0;
    const auto rms = [&](double from, double to) {
        const size_t begin = static_cast<size_t>(std::max(0.0, from)), end = std::min(wave.samples.size(), static_cast<size_t>(to));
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

}  // namespace
