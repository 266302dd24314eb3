#pragma once
// The null backend keeps windows, messages and display settings in memory and shows and plays
// nothing: the show's window layer runs on it without a display. These calls set up its display
// and its sound device.
#include <cstdint>
#include <vector>

#include "platform/platform.h"

// The modes the display lists, the desktop's first. At start it lists one: 640 x 480, 32 bits,
// 60 Hz.
void SetNullDisplayModes(const std::vector<DisplaySettings>& modes);
// Whether windows can get an OpenGL surface (they can at start).
void SetNullOpenGL(bool available);
// BeginFineTimer calls not yet matched by EndFineTimer.
int NullFineTimerRequests();
// Whether a sound device opens (none at start), and the latency it says it has. It plays nothing,
// but calls its fill in real time, a buffer each period, until it is closed or failed.
void SetNullAudioDevice(bool present, std::uint32_t latencyFrames = 0);
// The open device fails as an unplugged one would: no fill follows, and it reports the loss.
void FailNullAudioDevice();
