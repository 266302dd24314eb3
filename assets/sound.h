#pragma once
// The show's sound layer: module music and streams played from memory, mixed into one output.
//
// Handles are 32-bit; 0 is no handle. Every call on 0 or on a freed handle fails harmlessly and
// returns its failure value: 0 for handles, false for Booleans, all bits set for 32-bit values
// (the level, the order position, an attribute) and for 64-bit positions and lengths, -1.0 for
// seconds.
//
// Positions and lengths count bytes of the channel's decoded format: 16-bit stereo frames at the
// channel's own rate (4 bytes a frame), whatever the source's channel count. A position is what is
// audible now and advances smoothly between output callbacks.
#include <cstdint>

using SoundHandle = std::uint32_t;

constexpr std::uint32_t kSoundStreamPrescan = 0x20000;  // exact length before playback starts
constexpr std::uint32_t kSoundMusicRamps = 0x2000;      // module flag of the loader tune (click removal)
constexpr std::uint32_t kSoundMusicLoop = 0x4;          // module loops instead of ending
constexpr std::uint32_t kSoundAttribGlobalVolume = 5;   // module's global volume, 0..64

constexpr std::uint32_t kSoundInactive = 0;
constexpr std::uint32_t kSoundPlaying = 1;

// Opens the output: device -1 is the default device, falling back to a silent output that
// consumes audio in real time when no device can be opened. `window` is unused.
bool SoundInit(int device, std::uint32_t frequency, std::uint32_t flags, void* window);
bool SoundStop();  // stops all output
bool SoundFree();  // closes the output and frees every channel

SoundHandle SoundMusicLoad(const void* data, std::uint32_t length, std::uint32_t flags,
                           std::uint32_t sampleRate);
SoundHandle SoundStreamCreate(const void* data, std::uint32_t length, std::uint32_t flags);
bool SoundMusicFree(SoundHandle music);
bool SoundStreamFree(SoundHandle stream);

bool SoundChannelPlay(SoundHandle channel, bool restart);
bool SoundChannelStop(SoundHandle channel);
std::uint32_t SoundChannelIsActive(SoundHandle channel);  // kSoundPlaying while playing
std::uint64_t SoundChannelGetPosition(SoundHandle channel);
std::uint64_t SoundChannelGetLength(SoundHandle channel);
double SoundChannelBytes2Seconds(SoundHandle channel, std::uint64_t position);
// Peak of the last ~20 ms of audible output: left in the low 16 bits, right in the high 16 bits.
std::uint32_t SoundChannelGetLevel(SoundHandle channel);

// Audible order in the low 16 bits, row in the high 16 bits.
std::uint32_t SoundMusicGetOrderPosition(SoundHandle music);
std::uint32_t SoundMusicGetAttribute(SoundHandle music, std::uint32_t attribute);
bool SoundMusicSetAttribute(SoundHandle music, std::uint32_t attribute, std::uint32_t value);

// Offline output for capturing: instead of a device, the caller pulls the mix. After
// SoundInitOffline the clock stands still until SoundRenderOffline mixes `frames` stereo frames
// at 44100 Hz into `out` (interleaved 16-bit, may be null to discard) and advances every position
// by exactly that much.
bool SoundInitOffline();
void SoundRenderOffline(std::int16_t* out, std::uint32_t frames);
