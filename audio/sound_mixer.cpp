/*
 * Mixes the playing channels in short blocks and works out what is audible from the record each
 * block leaves. MixFrames cuts a request into blocks; MixBlock sums the channels, each staging a
 * mark in `pending`, and PublishBlock then makes marks, end states and the frame counter visible
 * in one step. A query takes the frame from AudibleFrame, finds the mark covering it with MarkAt
 * and derives position, row or level from that. All of it shares the one SoundSystem, and the mix
 * lock is taken before the publish lock.
 */
#include "audio/sound_mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace {

std::uint16_t ScaledPeak(int peak) {
  // A peak of 16384 becomes 32768. A peak of 32768, from the lowest sample, would give 65537,
  // hence the cap. Gains above unity make peaks large enough to overflow a 32-bit product.
  return static_cast<std::uint16_t>(std::min<std::int64_t>(65535, std::int64_t{peak} * 65535 / 32767));
}

// Reads one block of a channel, applies its gain, adds it into the mix and stages its mark.
void MixChannel(SoundSystem& sound, SoundChannel& channel, std::uint32_t frames) {
  std::int16_t* samples = sound.sourceScratch.data();
  const std::uint32_t got = channel.source->Read(samples, frames);
  int peakLeft = 0;
  int peakRight = 0;
  for (std::uint32_t i = 0; i < 2 * got; i += 2) {
    // Gain is 16.16 fixed point: 32768 turns a sample of 1000 into 500. The result may exceed 16
    // bits and is clamped only after summing.
    const auto left = static_cast<std::int32_t>(std::int64_t{samples[i]} * channel.gain >> 16);
    const auto right = static_cast<std::int32_t>(std::int64_t{samples[i + 1]} * channel.gain >> 16);
    sound.mixScratch[i] += left;
    sound.mixScratch[i + 1] += right;
    peakLeft = std::max(peakLeft, std::abs(left));
    peakRight = std::max(peakRight, std::abs(right));
  }
  // The mark records where the block starts, so it must be built before `sourceFrame` advances.
  channel.pending = ChannelMark{sound.mixedFrames,    channel.sourceFrame,  got, channel.source->LastReadRows(),
                                ScaledPeak(peakLeft), ScaledPeak(peakRight)};
  channel.hasPending = true;
  channel.sourceFrame += got;
  // AtEnd catches a source that ends exactly on a block boundary, where the read is not short.
  channel.exhausted = got < frames || channel.source->AtEnd();
}

void AppendMark(SoundChannel& channel, const ChannelMark& mark) {
  channel.marks[channel.nextMark] = mark;
  channel.nextMark = (channel.nextMark + 1) % kSoundMarksKept;
  // Play and stop empty the ring by zeroing `markCount` alone, since marks are found by counting
  // back from `nextMark`.
  channel.markCount = std::min(channel.markCount + 1, kSoundMarksKept);
}

void PublishBlock(SoundSystem& sound, std::uint32_t frames) {
  std::lock_guard lock(sound.publishLock);
  for (auto& slot : sound.slots) {
    if (!slot || !slot->hasPending) continue;
    SoundChannel& channel = *slot;
    AppendMark(channel, channel.pending);
    channel.hasPending = false;
    if (channel.exhausted) {
      channel.state = ChannelState::Ended;
      // A last block at frame 1000 that delivered 100 frames ends at 1100, even if the block
      // itself was longer.
      channel.endDeviceFrame = channel.pending.deviceFrame + channel.pending.frames;
    }
  }
  sound.mixedFrames += frames;
  sound.publishedFrames = sound.mixedFrames;
}

void MixBlock(SoundSystem& sound, std::int16_t* out, std::uint32_t frames) {
  std::fill_n(sound.mixScratch.begin(), 2 * frames, 0);
  for (auto& slot : sound.slots) {
    if (slot && slot->state == ChannelState::Playing) MixChannel(sound, *slot, frames);
  }
  for (std::uint32_t i = 0; i < 2 * frames; ++i) {
    // Clamping the finished sum lets channels cancel: 30000 + 10000 - 15000 stays 25000, where
    // clamping after each channel would give 17767.
    out[i] = static_cast<std::int16_t>(std::clamp(sound.mixScratch[i], -32768, 32767));
  }
  PublishBlock(sound, frames);
}

// Marks of the current play, newest first for age 0.
const ChannelMark& MarkByAge(const SoundChannel& channel, std::size_t age) {
  // Adding the ring size first keeps the unsigned subtraction from wrapping: with `nextMark` 0,
  // age 0 is entry 63.
  return channel.marks[(channel.nextMark + kSoundMarksKept - 1 - age) % kSoundMarksKept];
}

// The newest mark at or before `audible`, or null when this play has not been heard yet. Should
// the clock ever lag behind every mark kept, the oldest one stands in.
const ChannelMark* MarkAt(const SoundChannel& channel, std::uint64_t audible) {
  for (std::size_t age = 0; age < channel.markCount; ++age) {
    const ChannelMark& mark = MarkByAge(channel, age);
    if (mark.deviceFrame <= audible) return &mark;
  }
  // Below 64 marks nothing has been overwritten, so the oldest mark is the true start of the play.
  const bool playStartIsKept = channel.markCount < kSoundMarksKept;
  return playStartIsKept ? nullptr : &MarkByAge(channel, kSoundMarksKept - 1);
}

// Frames of the mark already heard.
std::uint64_t HeardOf(const ChannelMark& mark, std::uint64_t audible) {
  // For a mark at 1024 with 256 frames, audible frame 1100 gives 76 and 2000 gives 256.
  return audible > mark.deviceFrame ? std::min<std::uint64_t>(audible - mark.deviceFrame, mark.frames) : 0;
}

bool HasEndedAudibly(const SoundChannel& channel, std::uint64_t audible) {
  return channel.state == ChannelState::Ended && audible >= channel.endDeviceFrame;
}

}  // namespace

SoundSystem& Sound() {
  static SoundSystem sound;
  return sound;
}

bool SoundIsReady() {
  // The lock is not recursive, so a caller must not already hold the publish lock.
  std::lock_guard lock(Sound().publishLock);
  return Sound().ready;
}

double SoundClockNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void MixFrames(std::int16_t* out, std::uint32_t frames) {
  SoundSystem& sound = Sound();
  std::lock_guard lock(sound.mixLock);
  while (frames > 0) {
    // A request for 600 frames is mixed as 256, 256 and 88, because the scratch buffers hold one
    // block.
    const std::uint32_t block = std::min(frames, kSoundBlockFrames);
    MixBlock(sound, out != nullptr ? out : sound.discardScratch.data(), block);
    if (out != nullptr) out += 2 * block;
    frames -= block;
  }
}

SoundChannel* FindChannel(SoundHandle handle) {
  // A low byte of 0 wraps to a huge slot number and fails the range test.
  const std::size_t slot = (handle & 0xFF) - 1;
  if (handle == 0 || slot >= kSoundMaxChannels) return nullptr;
  SoundChannel* channel = Sound().slots[slot].get();
  return channel != nullptr && channel->handle == handle ? channel : nullptr;
}

std::uint64_t AudibleFrame() {
  SoundSystem& sound = Sound();
  if (sound.offline) return sound.publishedFrames;
  const double estimate = sound.clock.FrameAt(SoundClockNow()) - sound.queuedFrames;
  // A negative estimate is raised to 0 first, since converting it to unsigned is undefined.
  const auto frame = static_cast<std::uint64_t>(std::max(0.0, std::floor(estimate)));
  // The estimate may neither fall below the last answer nor pass what has been mixed. The inner
  // max keeps the upper bound from dropping under the lower one, which std::clamp requires.
  sound.lastAudibleFrame =
      std::clamp(frame, sound.lastAudibleFrame, std::max(sound.lastAudibleFrame, sound.publishedFrames));
  return sound.lastAudibleFrame;
}

bool ChannelIsAudible(const SoundChannel& channel, std::uint64_t audible) {
  return channel.state == ChannelState::Playing ||
         (channel.state == ChannelState::Ended && !HasEndedAudibly(channel, audible));
}

bool ChannelIsHeard(const SoundChannel& channel, std::uint64_t audible) {
  if (channel.state == ChannelState::Stopped) return false;
  return Sound().offline || MarkAt(channel, audible) != nullptr;
}

std::uint64_t ChannelOutputFrame(const SoundChannel& channel, std::uint64_t audible) {
  if (channel.state == ChannelState::Stopped) return channel.restFrame;
  const ChannelMark* mark = MarkAt(channel, audible);
  if (mark == nullptr) return channel.restFrame;
  return mark->channelFrame + HeardOf(*mark, audible);
}

std::uint64_t ChannelPosition(const SoundChannel& channel, std::uint64_t audible) {
  const std::uint64_t length = channel.source->LengthFrames();
  // The division below rounds down and could stop a frame short, so a channel heard to its end
  // reports its length directly.
  if (HasEndedAudibly(channel, audible)) return length;
  const std::uint64_t outputFrame = ChannelOutputFrame(channel, audible);
  return std::min(length, outputFrame * channel.source->Rate() / kSoundOutputRate);
}

std::uint32_t ChannelOrderRow(const SoundChannel& channel, std::uint64_t audible) {
  if (channel.state == ChannelState::Stopped) return channel.restOrderRow;
  const ChannelMark* mark = MarkAt(channel, audible);
  if (mark == nullptr) return channel.restOrderRow;
  // With a row change at frame 100 of the block, 76 heard frames still give `first`, and 100 give
  // `next`.
  return HeardOf(*mark, audible) >= mark->rows.changeFrame ? mark->rows.next : mark->rows.first;
}

std::uint32_t ChannelLevel(const SoundChannel& channel, std::uint64_t audible) {
  if (!ChannelIsAudible(channel, audible)) return 0;
  const std::uint64_t windowStart = audible > kSoundLevelWindow ? audible - kSoundLevelWindow : 0;
  std::uint16_t left = 0;
  std::uint16_t right = 0;
  for (std::size_t age = 0; age < channel.markCount; ++age) {
    const ChannelMark& mark = MarkByAge(channel, age);
    // A block that only partly overlaps the window counts with its whole peak.
    const bool overlaps = mark.deviceFrame < audible && mark.deviceFrame + mark.frames > windowStart;
    if (!overlaps) continue;
    left = std::max(left, mark.peakLeft);
    right = std::max(right, mark.peakRight);
  }
  return left | static_cast<std::uint32_t>(right) << 16;
}

void StopChannel(SoundChannel& channel) {
  if (channel.state == ChannelState::Stopped) return;
  const std::uint64_t audible = AudibleFrame();
  if (channel.exhausted) {
    // It reached its end: it stays there, silent from now on.
    channel.state = ChannelState::Ended;
    // Pulling the end back to the audible frame makes the channel inactive at once, though its
    // tail is still queued.
    channel.endDeviceFrame = std::min(channel.endDeviceFrame, audible);
    return;
  }
  const std::uint64_t heard = ChannelOutputFrame(channel, audible);
  // Position and row are read before the state and marks change, as both come from the marks of
  // the running play.
  channel.restOrderRow = ChannelOrderRow(channel, audible);
  channel.restFrame = heard;
  // The decoder has read ahead of what was heard. If it cannot seek back, `sourceFrame` keeps its
  // place and the next play resumes from there.
  if (channel.source->Seek(heard)) channel.sourceFrame = heard;
  channel.state = ChannelState::Stopped;
  channel.markCount = 0;
}
