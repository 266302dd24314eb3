#pragma once
// The sound device: the system calls a fill routine on an audio thread of its own for every
// buffer of interleaved 16-bit stereo frames it is about to play.
#include <cstdint>

using AudioFill = void (*)(void* userdata, std::uint8_t* buffer, int bytes);

// Opens the default device at `frameRate` with buffers of `bufferFrames` and starts calling
// `fill`. False where there is no device to open, a dummy one included: the caller then paces the
// audio itself.
bool OpenAudioOutput(std::uint32_t frameRate, std::uint32_t bufferFrames, AudioFill fill);
// Returns once the last fill has returned.
void CloseAudioOutput();
