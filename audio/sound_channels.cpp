// The channel calls of the sound layer: handles, playback control and the queries the show polls.
#include <cstring>
#include <limits>

#include "audio/sound.h"
#include "audio/sound_mixer.h"

namespace {

constexpr std::uint32_t kFailure32 = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kFailure64 = std::numeric_limits<std::uint64_t>::max();

// Handles carry the slot in the low byte and a generation above it, so a freed handle never
// names the channel that reuses its slot.
SoundHandle AddChannel(std::unique_ptr<SoundSource> source, bool isModule) {
  // A loader that cannot open its data hands over a null source, which becomes handle 0 here.
  if (!source) return 0;
  auto channel = std::make_unique<SoundChannel>();
  channel->isModule = isModule;
  channel->globalVolume = source->InitialGlobalVolume();
  channel->source = std::move(source);
  // SoundIsReady released its lock before the source was opened, so readiness must be tested again
  // under this one.
  SoundControlLock lock;
  SoundSystem& sound = Sound();
  if (!sound.ready) return 0;
  for (std::size_t slot = 0; slot < kSoundMaxChannels; ++slot) {
    if (sound.slots[slot]) continue;
    // Storing slot + 1 keeps the low byte at 1 to 64, so no handle is ever 0. Slot 0 in generation
    // 1 gives 0x101; if it is freed and reused in generation 2, the new handle is 0x201 and 0x101
    // no longer matches.
    channel->handle = sound.nextGeneration << 8 | static_cast<SoundHandle>(slot + 1);
    // The generation has 24 bits above the slot byte: after 0xFFFFFF it wraps to 1.
    sound.nextGeneration = (sound.nextGeneration % 0xFFFFFF) + 1;
    sound.slots[slot] = std::move(channel);
    return sound.slots[slot]->handle;
  }
  return 0;
}

bool FreeChannel(SoundHandle handle, bool isModule) {
  std::unique_ptr<SoundChannel> freed;  // destroyed after the locks are released
  SoundControlLock lock;
  SoundChannel* channel = FindChannel(handle);
  // A handle of the other kind is refused before the slot is touched, so the channel lives on.
  if (channel == nullptr || channel->isModule != isModule) return false;
  freed = std::move(Sound().slots[(handle & 0xFF) - 1]);
  return true;
}

bool IsWav(const void* data, std::uint32_t length) {
  const auto* bytes = static_cast<const char*>(data);
  // The length test comes first, so shorter data is never read past its end. Bytes 4 to 7, the
  // RIFF size field, are not checked.
  return length >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0;
}

SoundChannel* FindModule(SoundHandle handle) {
  SoundChannel* channel = FindChannel(handle);
  return channel != nullptr && channel->isModule ? channel : nullptr;
}

}  // namespace

SoundHandle SoundMusicLoad(const void* data, std::uint32_t length, std::uint32_t flags,
                           std::uint32_t /*sampleRate: modules always render at the output rate*/) {
  if (!SoundIsReady()) return 0;
  return AddChannel(OpenModuleSource(data, length, (flags & kSoundMusicLoop) != 0), true);
}

SoundHandle SoundStreamCreate(const void* data, std::uint32_t length, std::uint32_t flags) {
  if (!SoundIsReady() || data == nullptr) return 0;
  // Data without the WAVE header goes to the MP3 decoder whatever it is, and the prescan flag
  // matters only there.
  if (IsWav(data, length)) return AddChannel(OpenWavSource(data, length), false);
  return AddChannel(OpenMp3Source(data, length, (flags & kSoundStreamPrescan) != 0), false);
}

bool SoundMusicFree(SoundHandle music) { return FreeChannel(music, true); }
bool SoundStreamFree(SoundHandle stream) { return FreeChannel(stream, false); }

bool SoundChannelPlay(SoundHandle handle, bool restart) {
  SoundControlLock lock;
  SoundChannel* channel = FindChannel(handle);
  if (channel == nullptr) return false;
  if (restart) {
    // The seek comes before any field changes, so when it fails the channel keeps its state and
    // position.
    if (!channel->source->Seek(0)) return false;
    channel->sourceFrame = 0;
    channel->exhausted = false;
    channel->restOrderRow = 0;
  } else if (channel->state != ChannelState::Stopped) {
    return true;  // playing already, or at its end, where it stays
  } else if (channel->exhausted) {
    channel->state = ChannelState::Ended;
    channel->endDeviceFrame = 0;
    return true;
  }
  channel->state = ChannelState::Playing;
  // Until the first block of this play is heard, the position reads `restFrame`. Dropping the
  // marks keeps blocks of the previous play that are still queued from being taken for this one.
  channel->restFrame = channel->sourceFrame;
  channel->markCount = 0;
  return true;
}

bool SoundChannelStop(SoundHandle handle) {
  SoundControlLock lock;
  SoundChannel* channel = FindChannel(handle);
  if (channel == nullptr) return false;
  StopChannel(*channel);
  return true;
}

std::uint32_t SoundChannelIsActive(SoundHandle handle) {
  // The publish lock is needed even for a plain query, because AudibleFrame updates the shared
  // `lastAudibleFrame`.
  std::lock_guard lock(Sound().publishLock);
  const SoundChannel* channel = FindChannel(handle);
  if (channel == nullptr) return kSoundInactive;
  return ChannelIsAudible(*channel, AudibleFrame()) ? kSoundPlaying : kSoundInactive;
}

bool SoundChannelIsHeard(SoundHandle handle) {
  std::lock_guard lock(Sound().publishLock);
  const SoundChannel* channel = FindChannel(handle);
  return channel != nullptr && ChannelIsHeard(*channel, AudibleFrame());
}

std::uint64_t SoundChannelGetPosition(SoundHandle handle) {
  std::lock_guard lock(Sound().publishLock);
  const SoundChannel* channel = FindChannel(handle);
  // ChannelPosition counts frames at the channel's own rate: one second of an 8000 Hz stream is
  // 8000 frames, reported as 32000 bytes.
  return channel != nullptr ? ChannelPosition(*channel, AudibleFrame()) * 4 : kFailure64;
}

std::uint64_t SoundChannelGetLength(SoundHandle handle) {
  std::lock_guard lock(Sound().publishLock);
  const SoundChannel* channel = FindChannel(handle);
  // The mixer may be inside the source's Read at this moment, as it decodes without the publish
  // lock. LengthFrames must therefore not depend on anything Read changes.
  return channel != nullptr ? channel->source->LengthFrames() * 4 : kFailure64;
}

double SoundChannelBytes2Seconds(SoundHandle handle, std::uint64_t position) {
  std::lock_guard lock(Sound().publishLock);
  const SoundChannel* channel = FindChannel(handle);
  if (channel == nullptr) return -1.0;
  return static_cast<double>(position) / (4.0 * channel->source->Rate());
}

std::uint32_t SoundChannelGetLevel(SoundHandle handle) {
  std::lock_guard lock(Sound().publishLock);
  const SoundChannel* channel = FindChannel(handle);
  return channel != nullptr ? ChannelLevel(*channel, AudibleFrame()) : kFailure32;
}

std::uint32_t SoundMusicGetOrderPosition(SoundHandle music) {
  std::lock_guard lock(Sound().publishLock);
  const SoundChannel* channel = FindModule(music);
  return channel != nullptr ? ChannelOrderRow(*channel, AudibleFrame()) : kFailure32;
}

std::uint32_t SoundMusicGetAttribute(SoundHandle music, std::uint32_t attribute) {
  std::lock_guard lock(Sound().publishLock);
  const SoundChannel* channel = FindModule(music);
  if (channel == nullptr || attribute != kSoundAttribGlobalVolume) return kFailure32;
  // The stored value is returned rather than one worked back from `gain`, whose division rounds.
  return channel->globalVolume;
}

// libxmp cannot set a module's global volume, so the layer scales the module's output instead,
// relative to the global volume the module starts with.
bool SoundMusicSetAttribute(SoundHandle music, std::uint32_t attribute, std::uint32_t value) {
  SoundControlLock lock;
  SoundChannel* channel = FindModule(music);
  if (channel == nullptr || attribute != kSoundAttribGlobalVolume || value > 64) return false;
  const std::uint32_t initial = channel->source->InitialGlobalVolume();
  channel->globalVolume = value;
  // With an initial volume of 48, setting 24 gives 24 * 65536 / 48 = 32768, half of unity gain. An
  // initial volume of 0 would divide by zero, so 64 takes its place. Blocks already mixed keep
  // their old gain.
  channel->gain = static_cast<std::int32_t>(std::int64_t{value} * kSoundUnityGain / (initial > 0 ? initial : 64));
  return true;
}
