// The committed loader tune, as two different players load it.

#include <gtest/gtest.h>
#include <xmp.h>

#include <fstream>
#include <iterator>
#include <libopenmpt/libopenmpt.hpp>
#include <string>
#include <vector>

namespace {

std::vector<char> ReadTune() {
    std::ifstream file(TROV_MUSIC_RESOURCES "/loader_tune.xm", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// libxmp keeps XM's effect numbers for these.
constexpr int kXmpJump = 0x0B, kXmpBreak = 0x0D, kXmpSpeed = 0x0F, kXmpGlobalVolume = 0x10, kXmpGlobalSlide = 0x11;

bool ChangesTimingOrGlobalVolume(int effect) {
    return effect == kXmpJump || effect == kXmpBreak || effect == kXmpSpeed || effect == kXmpGlobalVolume ||
           effect == kXmpGlobalSlide;
}

TEST(LoaderTune, LibxmpSeesTheTuneAndNoTimingOrGlobalVolumeEffects) {
    std::vector<char> bytes = ReadTune();
    ASSERT_FALSE(bytes.empty());
    xmp_context context = xmp_create_context();
    ASSERT_EQ(xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())), 0);
    xmp_module_info info;
    xmp_get_module_info(context, &info);
    const xmp_module& module = *info.mod;
    EXPECT_EQ(module.chn, 10);
    EXPECT_EQ(module.len, 8);
    EXPECT_EQ(module.pat, 5 + 1) << "libxmp adds one empty pattern of its own";
    EXPECT_EQ(module.ins, 8);
    EXPECT_EQ(module.spd, 6);
    EXPECT_EQ(module.bpm, 125);
    EXPECT_EQ(module.gvl, 64);
    EXPECT_NEAR(info.seq_data[0].duration, 61440, 200);

    int forbidden = 0, notes = 0;
    for (int pattern = 0; pattern < 5; ++pattern) {
        for (int channel = 0; channel < module.chn; ++channel) {
            const xmp_track& track = *module.xxt[module.xxp[pattern]->index[channel]];
            for (int row = 0; row < track.rows; ++row) {
                const xmp_event& event = track.event[row];
                forbidden += ChangesTimingOrGlobalVolume(event.fxt) + ChangesTimingOrGlobalVolume(event.f2t);
                notes += event.note != 0;
            }
        }
    }
    EXPECT_EQ(forbidden, 0);
    EXPECT_GT(notes, 5 * 64) << "every pattern plays";
    xmp_release_module(context);
    xmp_free_context(context);
}

TEST(LoaderTune, LibopenmptSeesTheTuneAndNoTimingOrGlobalVolumeEffects) {
    const std::vector<char> bytes = ReadTune();
    ASSERT_FALSE(bytes.empty());
    openmpt::module module(bytes);
    EXPECT_EQ(module.get_num_channels(), 10);
    EXPECT_EQ(module.get_num_orders(), 8);
    EXPECT_EQ(module.get_num_patterns(), 5);
    EXPECT_EQ(module.get_num_instruments(), 8);
    EXPECT_EQ(module.get_current_speed(), 6);
    EXPECT_EQ(module.get_current_tempo(), 125);
    EXPECT_NEAR(module.get_duration_seconds(), 61.44, 0.2);

    // The effect column as the player shows it, in XM's letters.
    std::string forbidden;
    for (int pattern = 0; pattern < module.get_num_patterns(); ++pattern) {
        for (int row = 0; row < module.get_pattern_num_rows(pattern); ++row) {
            for (int channel = 0; channel < module.get_num_channels(); ++channel) {
                const std::string effect = module.format_pattern_row_channel_command(pattern, row, channel, openmpt::module::command_effect);
                if (!effect.empty() && std::string("BDFGH").find(effect[0]) != std::string::npos) forbidden += effect;
            }
        }
    }
    EXPECT_EQ(forbidden, "");
}

}  // namespace
