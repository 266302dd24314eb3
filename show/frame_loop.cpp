#include "show/frame_loop.h"

#include "assets/show_assets.h"
#include "audio/sound.h"
#include "platform/platform.h"
#include "render/music_time.h"
#include "render/vector_math.h"
#include "scenes/creak_scene.h"
#include "show/timeline.h"

namespace {

double ChannelMilliseconds(SoundHandle channel) {
  return SoundChannelBytes2Seconds(channel, SoundChannelGetPosition(channel)) * 1000.0;
}

// The music was asked to play but waits behind what the output has queued. Until its first sample
// is heard the creak's last frame stands, so that the logo's white comes with the music.
bool MusicWaitsToBeHeard(const DemoRun& run) {
  return run.MusicStarted && CreakSound != 0 && SoundChannelIsActive(MainMusic) == kSoundPlaying &&
         !SoundChannelIsHeard(MainMusic);
}

// The quit message ends the pump; the run goes on only to make its window anew in the other mode.
// A quit that ends the show wins over a switch already queued beside it.
FrameTurn TakeQuit(DemoRun& run, const WindowMessage& quit) {
  bool switchMode = quit.WParam == static_cast<std::uintptr_t>(PumpStop::SwitchMode);
  WindowMessage more;
  while (PeekWindowMessage(&more, run.Window.Handle, kMsgQuit, kMsgQuit, kPeekRemove))
    if (more.WParam == static_cast<std::uintptr_t>(PumpStop::Quit)) switchMode = false;
  if (!switchMode) {
    run.Running = false;
    return FrameTurn::Quit;
  }
  run.Fullscreen = !run.Fullscreen;
  return FrameTurn::SwitchMode;
}

}  // namespace

FrameTurn RunFrameTurn(DemoRun& run) {
  WindowMessage message;
  while (PeekWindowMessage(&message, run.Window.Handle, 0, 0, kPeekRemove)) {
    if (message.Message == kMsgQuit) return TakeQuit(run, message);
    TranslateWindowMessage(&message);
    DispatchWindowMessage(&message);
  }
  if (!run.Window.IsVisible) return FrameTurn::Hidden;
  PresentDemoFrame(run.Window, DrawDemoFrame(run));
  return FrameTurn::Drew;
}

double DrawDemoFrame(DemoRun& run) {
  CheckEscape(run);
  ClearPictureBars(run.Window.Init.KeepAspect);
  const double previousTime = run.Window.PreviousTime;
  const bool creakPlays = SoundChannelIsActive(CreakSound) == kSoundPlaying;
  if (!creakPlays && SoundChannelIsActive(MainMusic) != kSoundPlaying && !run.MusicStarted) {
    SoundChannelPlay(MainMusic, false);
    run.MusicStarted = true;
  }
  if (creakPlays || MusicWaitsToBeHeard(run)) {
    const double frameTime = ChannelMilliseconds(CreakSound);
    MusicTime = frameTime;
    SceneCreak(frameTime - previousTime);
    return frameTime;
  }
  if (CreakSound != 0 && run.MusicStarted) {
    // The creak has played out and is not heard again: its samples can go.
    SoundStreamFree(CreakSound);
    CreakSound = 0;
  }
  const double frameTime = ChannelMilliseconds(MainMusic);
  MusicTime = frameTime;
  UpdateStrokeWobble();
  if (!RunTimeline(MusicTime, frameTime - previousTime)) RequestQuit(run.Window);
  return frameTime;
}

void PresentDemoFrame(GLWindow& window, double frameTime) {
  SwapDeviceBuffers(window.DeviceContext);
  window.PreviousTime = frameTime;
}

void CheckEscape(DemoRun& run) {
  KeyState& keys = run.Keys;
  if (!keys.Down[kKeyEscape] && !keys.EscapePressed) return;
  keys.EscapePressed = false;
  RequestQuit(run.Window);
}
