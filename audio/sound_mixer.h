#pragma once
// The sound layer's shared state: the channel table, the mixer that runs on the audio thread and
// the published record of what it mixed, from which every query answers.
//
// Two locks. The mix lock is held by the mixer for a whole callback and by the few calls that
// change a channel (play, stop, free, volume), so a decoder is only ever touched by one thread.
// The publish lock guards what queries read; the mixer takes it once per block only to append
// marks, so a query never waits for decoding. A field written under both locks may be read under
// either; mixer-only fields need the mix lock.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "audio/sound.h"
#include "audio/sound_clock.h"
#include "audio/sound_source.h"

constexpr std::uint32_t kSoundBlockFrames = 256;    // mixing granularity: marks, levels, rows
constexpr std::uint32_t kSoundDeviceFrames = 1024;  // output buffer of the device
constexpr std::uint32_t kSoundLevelWindow = 882;    // 20 ms at the output rate
constexpr std::size_t kSoundMaxChannels = 64;
constexpr std::size_t kSoundMarksKept = 64;  // 370 ms of blocks: far more than is queued
constexpr std::int32_t kSoundUnityGain = 1 << 16;
// Narrow enough to iron out callbacks that come milliseconds late on a busy machine, wide enough
// to follow a device whose clock drifts from ours (bench_sound_clock compares).
constexpr double kSoundClockBandwidthHz = 0.2;

enum class ChannelState : std::uint8_t {
  Stopped,  // never played, or stopped: stands at `restFrame`
  Playing,
  Ended,  // the source ran out; still audible until the output reaches `endDeviceFrame`
};

// What one block of output held of one channel.
struct ChannelMark {
  std::uint64_t deviceFrame = 0;   // output frame where the block starts
  std::uint64_t channelFrame = 0;  // the channel's own output frames before it
  std::uint32_t frames = 0;        // frames the channel delivered in it
  SoundRowSpan rows;
  std::uint16_t peakLeft = 0;
  std::uint16_t peakRight = 0;
};

struct SoundChannel {
  SoundHandle handle = 0;
  bool isModule = false;
  std::unique_ptr<SoundSource> source;

  // Mixer side.
  std::uint64_t sourceFrame = 0;  // output frames read from the source
  bool exhausted = false;
  std::int32_t gain = kSoundUnityGain;
  ChannelMark pending;
  bool hasPending = false;

  // Published side.
  ChannelState state = ChannelState::Stopped;
  std::uint64_t restFrame = 0;  // position until the first mark of this play is heard
  std::uint32_t restOrderRow = 0;
  std::uint64_t endDeviceFrame = 0;
  std::uint32_t globalVolume = 64;
  std::array<ChannelMark, kSoundMarksKept> marks;
  std::size_t markCount = 0;
  std::size_t nextMark = 0;
};

struct SoundSystem {
  std::mutex mixLock;
  std::mutex publishLock;

  bool ready = false;                                                  // both
  bool offline = false;                                                // both
  std::array<std::unique_ptr<SoundChannel>, kSoundMaxChannels> slots;  // both
  std::uint32_t nextGeneration = 1;                                    // both

  // Mixer side.
  std::uint64_t mixedFrames = 0;
  std::array<std::int16_t, 2 * kSoundBlockFrames> sourceScratch{};
  std::array<std::int32_t, 2 * kSoundBlockFrames> mixScratch{};
  std::array<std::int16_t, 2 * kSoundBlockFrames> discardScratch{};

  // Published side.
  std::uint64_t publishedFrames = 0;
  std::uint64_t lastAudibleFrame = 0;
  std::uint32_t queuedFrames = 0;  // counted as not yet heard at each callback
  OutputClock clock{kSoundOutputRate, kSoundClockBandwidthHz};
  // Sees every callback's arrival time and first frame, on the audio thread (for measurements).
  void (*callbackObserver)(double seconds, std::uint64_t frame) = nullptr;
};

SoundSystem& Sound();

bool SoundIsReady();  // takes the publish lock

// The monotonic clock that callback arrivals and queries are both timed with, in seconds.
double SoundClockNow();

// Mixes `frames` frames of every playing channel into `out` (null discards) and publishes them.
// Takes the mix lock.
void MixFrames(std::int16_t* out, std::uint32_t frames);

// Queries, called with the publish lock held.
SoundChannel* FindChannel(SoundHandle handle);
std::uint64_t AudibleFrame();  // output frame being heard now; never goes back
bool ChannelIsAudible(const SoundChannel& channel, std::uint64_t audible);
bool ChannelIsHeard(const SoundChannel& channel, std::uint64_t audible);
std::uint64_t ChannelOutputFrame(const SoundChannel& channel, std::uint64_t audible);
std::uint64_t ChannelPosition(const SoundChannel& channel, std::uint64_t audible);  // own-rate frames
std::uint32_t ChannelOrderRow(const SoundChannel& channel, std::uint64_t audible);
std::uint32_t ChannelLevel(const SoundChannel& channel, std::uint64_t audible);

// Control, called with both locks held (mix lock first).
class SoundControlLock {
 public:
  SoundControlLock() : mix_(Sound().mixLock), publish_(Sound().publishLock) {}

 private:
  std::lock_guard<std::mutex> mix_;
  std::lock_guard<std::mutex> publish_;
};
// Freezes a channel at what is heard now, with its decoder moved back there when it can be.
void StopChannel(SoundChannel& channel);
