// The sound device in a browser: Web Audio. A script processor node of the page's audio context
// asks for each buffer before it plays it, on the page's own thread (the program has no other),
// and the fill runs there. An audio worklet would run on the audio thread, but it could only
// reach the mixer through memory shared between threads, which a page gets only from servers that
// send the headers for it; and it needs a secure origin.
//
// Browsers let a page start sound only from a user's gesture, so the page makes the context when
// "Demo!" is clicked and hands it over as Module.trovAudioContext. No context, one that is not
// running, or one at another rate is no device.
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "platform/audio_output.h"

namespace {

AudioFill g_fill = nullptr;
AudioLost g_lost = nullptr;
std::uint32_t g_latency = 0;
std::vector<std::int16_t> g_buffer;

// clang-format off
EM_JS(int, StartScriptProcessor, (int frameRate, int bufferFrames), {
  const context = Module["trovAudioContext"];
  if (!context || context.state !== "running" || context.sampleRate !== frameRate) return 0;
  const node = context.createScriptProcessor(bufferFrames, 0, 2);
  Module["trovAudioFrames"] = 0;
  node.onaudioprocess = (event) => {
    const left = event.outputBuffer.getChannelData(0);
    const right = event.outputBuffer.getChannelData(1);
    const frames = left.length;
    const at = Module["_FillWebAudioBuffer"](frames) >> 1;
    const samples = HEAP16;  // read after the fill, which may have grown the memory
    for (let i = 0; i < frames; ++i) {
      left[i] = samples[at + 2 * i] / 32768;
      right[i] = samples[at + 2 * i + 1] / 32768;
    }
    Module["trovAudioFrames"] += frames;
  };
  node.connect(context.destination);
  Module["trovAudioNode"] = node;
  // A context that stops running (the page's or the browser's doing) plays no more buffers: the
  // device is lost.
  context.onstatechange = () => {
    if (context.state !== "running" && Module["trovAudioNode"] === node) Module["_LoseWebAudio"]();
  };
  return 1;
});

EM_JS(void, StopScriptProcessor, (), {
  const node = Module["trovAudioNode"];
  if (!node) return;
  node.onaudioprocess = null;
  node.disconnect();
  Module["trovAudioNode"] = null;
  const context = Module["trovAudioContext"];
  if (context) context.onstatechange = null;
});
// clang-format on

}  // namespace

// Called by the node for each buffer: the frames to play, interleaved 16-bit stereo.
extern "C" EMSCRIPTEN_KEEPALIVE std::int16_t* FillWebAudioBuffer(int frames) {
  g_buffer.resize(static_cast<std::size_t>(frames) * 2);
  if (g_fill) g_fill(nullptr, reinterpret_cast<std::uint8_t*>(g_buffer.data()), frames * 4);
  return g_buffer.data();
}

// Called by the context when it stops running: the node is let go, and its last fill has returned
// (every fill runs on this thread).
extern "C" EMSCRIPTEN_KEEPALIVE void LoseWebAudio() {
  StopScriptProcessor();
  const AudioLost lost = g_lost;
  g_lost = nullptr;
  if (lost) lost();
}

bool OpenAudioOutput(std::uint32_t frameRate, std::uint32_t bufferFrames, AudioFill fill, AudioLost lost) {
  if (g_fill != nullptr) return false;
  g_fill = fill;
  g_lost = lost;
  g_latency = bufferFrames;  // the node asks for a buffer while the one before it plays
  if (StartScriptProcessor(static_cast<int>(frameRate), static_cast<int>(bufferFrames))) return true;
  g_fill = nullptr;
  g_lost = nullptr;
  return false;
}

std::uint32_t AudioOutputLatencyFrames() { return g_latency; }

// Every fill runs on this thread, so none is running now.
void CloseAudioOutput() {
  StopScriptProcessor();
  g_fill = nullptr;
  g_lost = nullptr;
}
