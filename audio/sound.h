#pragma once
// The show's sound layer: module music and streams played from memory, mixed into one output.
//
// Handles are 32-bit; 0 is no handle. Every call on 0 or on a freed handle fails harmlessly and
// returns its failure value: 0 for handles, false for Booleans, all bits set for 32-bit values
// (the level, the order position, an attribute) and for 64-bit positions and lengths, -1.0 for
// seconds. SoundChannelIsActive answers kSoundInactive.
//
// Positions and lengths count bytes of the channel's decoded format: 16-bit stereo frames at the
// channel's own rate (4 bytes a frame), whatever the source's channel count. So the 8000 Hz mono
// creak of N samples is N * 4 bytes long, and SoundChannelBytes2Seconds divides by 4 * 8000.
// Modules and MP3s count at 44100 Hz (an MP3 of another rate is resampled by the decoder and
// counted at 44100 Hz); an MP3's length is its gapless sample count.
//
// A position is what is audible now: output frames the device has consumed, less the buffer still
// queued, followed between callbacks by a smoothed clock. It never goes back while the channel
// plays, is 0 before the first play, and stands at the length once the channel has been heard to
// its end. After SoundInitOffline positions are exact instead.
//
// Calls come from one thread (the show's) while the mixer runs on the audio thread. Queries never
// wait for decoding; play, stop, free and attribute changes wait at most for one mixing callback.
#include <cstdint>

using SoundHandle = std::uint32_t;

constexpr std::uint32_t kSoundStreamPrescan = 0x20000;  // exact length before playback starts
constexpr std::uint32_t kSoundMusicRamps = 0x2000;      // module flag of the loader tune (click removal)
constexpr std::uint32_t kSoundMusicLoop = 0x4;          // module loops instead of ending
constexpr std::uint32_t kSoundAttribGlobalVolume = 5;   // module's global volume, 0..64

constexpr std::uint32_t kSoundInactive = 0;
constexpr std::uint32_t kSoundPlaying = 1;

// Opens the output: device -1 is the default device, 0 asks for no sound; when no device can be
// opened a silent output stands in that consumes audio in real time, so positions still advance.
// The output runs at 44100 Hz whatever `frequency` says; `flags` and `window` are unused.
// False when the layer is open already.
bool SoundInit(int device, std::uint32_t frequency, std::uint32_t flags, void* window);
// True while the output plays on a sound device, false on the silent output or offline.
bool SoundOutputIsDevice();
bool SoundStop();  // stops every channel, as SoundChannelStop does
bool SoundFree();  // closes the output and frees every channel

// A module (XM, or anything libxmp reads). Without kSoundMusicLoop it plays once and ends where
// it would wrap around. Always rendered at 44100 Hz: `sampleRate` is unused. The bytes are copied.
SoundHandle SoundMusicLoad(const void* data, std::uint32_t length, std::uint32_t flags, std::uint32_t sampleRate);
// A RIFF WAVE (PCM, 8 or 16 bit, mono or stereo, 1000 to 384000 Hz, up to an hour long; converted
// once, the bytes may go afterwards) or an MP3 (decoded while it plays, read in place: the bytes
// must stay valid while the stream exists). With kSoundStreamPrescan the MP3 is scanned once, so
// its length is exact even without a LAME tag, and its end is heard the moment its last frame is.
// An MP3 whose bytes stop before the length its Xing or LAME tag promises plays silence up to that
// length, so a cut-short main music still carries the show's clock to its end.
SoundHandle SoundStreamCreate(const void* data, std::uint32_t length, std::uint32_t flags);
bool SoundMusicFree(SoundHandle music);    // fails on a stream handle
bool SoundStreamFree(SoundHandle stream);  // fails on a module handle

// restart = true plays from the beginning. restart = false resumes where the channel was stopped
// (from the start if it never played); a channel that is playing goes on, and one that reached its
// end stays there and is not active.
bool SoundChannelPlay(SoundHandle channel, bool restart);
// Silences the channel at once; its position stays at what was heard. A stream resumes from
// exactly there; a module resumes where its player had got to, up to two buffers (46 ms) later.
bool SoundChannelStop(SoundHandle channel);
// kSoundPlaying while playing, including the buffered end that is still to be heard.
std::uint32_t SoundChannelIsActive(SoundHandle channel);
// True once the first sample of the channel's current play has been heard (at once offline);
// false before that, while it waits behind what the output has queued, and once stopped.
bool SoundChannelIsHeard(SoundHandle channel);
std::uint64_t SoundChannelGetPosition(SoundHandle channel);
std::uint64_t SoundChannelGetLength(SoundHandle channel);  // a module's from libxmp's scan
double SoundChannelBytes2Seconds(SoundHandle channel, std::uint64_t position);
// Peak of the last ~20 ms of audible output, after the channel's volume, full scale 65535: left in
// the low 16 bits, right in the high 16 bits. 0 for a channel that is not playing.
std::uint32_t SoundChannelGetLevel(SoundHandle channel);

// Audible order in the low 16 bits, row in the high 16 bits. Modules only.
std::uint32_t SoundMusicGetOrderPosition(SoundHandle music);
// Only kSoundAttribGlobalVolume: 0..64, starting at the module's own global volume. A value set
// reads back exactly and scales the module's output by value / (the module's own global volume);
// values above 64 are refused.
std::uint32_t SoundMusicGetAttribute(SoundHandle music, std::uint32_t attribute);
bool SoundMusicSetAttribute(SoundHandle music, std::uint32_t attribute, std::uint32_t value);

// Offline output for capturing: instead of a device, the caller pulls the mix. After
// SoundInitOffline the clock stands still until SoundRenderOffline mixes `frames` stereo frames
// at 44100 Hz into `out` (interleaved 16-bit, may be null to discard) and advances every playing
// channel by exactly that much (in its own rate: `frames` * rate / 44100, rounded down). The
// mixer is the one the device runs. Without SoundInitOffline, `out` is filled with silence.
// SoundFree closes the offline mode like the output.
bool SoundInitOffline();
void SoundRenderOffline(std::int16_t* out, std::uint32_t frames);
