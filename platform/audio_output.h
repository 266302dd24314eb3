#pragma once
// The sound device: the system calls a fill routine on an audio thread of its own for every
// buffer of interleaved 16-bit stereo frames it is about to play.
#include <cstdint>

using AudioFill = void (*)(void* userdata, std::uint8_t* buffer, int bytes);
// The device failed while playing: called once, on its thread, after its last fill.
using AudioLost = void (*)();

// Opens the default device at `frameRate` with buffers of `bufferFrames` and starts calling
// `fill`. False where there is no device to open, a dummy one included: the caller then paces the
// audio itself. `lost` may be null.
bool OpenAudioOutput(std::uint32_t frameRate, std::uint32_t bufferFrames, AudioFill fill, AudioLost lost = nullptr);
// The open device's latency: how many frames it plays, from the moment a fill is called, before
// the first frame of that fill is heard (the buffers queued ahead of it and whatever the system
// holds). Called from the fill; a device that measures itself may change it as it plays.
std::uint32_t AudioOutputLatencyFrames();
// Returns once the last fill has returned.
void CloseAudioOutput();
