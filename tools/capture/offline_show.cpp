#include "tools/capture/offline_show.h"

#include <GL/gl.h>

#include <algorithm>

#include "assets/show_assets.h"
#include "audio/sound.h"
#include "show/frame_loop.h"
#include "show/timeline.h"

namespace {

constexpr int kSampleRate = 44100;
constexpr int kCheapDivisor = 16;

std::uint32_t SamplesThrough(long long frame, int fps) { return static_cast<std::uint32_t>(frame * kSampleRate / fps); }

LaunchSettings Windowed(int width, int height) {
  LaunchSettings settings;
  settings.Width = width;
  settings.Height = height;
  settings.BitsPerPixel = 32;
  settings.Windowed = true;
  return settings;
}

}  // namespace

OfflineShow::OfflineShow(int width, int height, int fps, std::uint64_t seed, bool keepAspect)
    : width_(width),
      height_(height),
      fps_(fps),
      settings_(Windowed(width, height)),
      run_(CurrentModuleInstance(), &settings_, ShowOptions{false, keepAspect}) {
  if (!windowClass_.emplace(run_.AppInfo).Registered()) return;
  if (!window_.emplace(run_.Window).IsOpen()) return;
  loaded_.emplace();
  InitializeDemoHeadless(run_, seed);
  SoundChannelPlay(CreakSound, false);
  creakLengthMs_ = SoundChannelBytes2Seconds(CreakSound, SoundChannelGetLength(CreakSound)) * 1000.0;
  run_.Running = true;
  ok_ = true;
}

void OfflineShow::Step(bool fullSize, std::vector<std::int16_t>* audio) {
  // The previous frame goes on screen, the sound of the time since then is mixed, and the next
  // frame is drawn at its clock value.
  if (frame_ > 0) {
    PresentDemoFrame(run_.Window, frameTime_);
    const std::uint32_t samples = SamplesThrough(frame_, fps_) - SamplesThrough(frame_ - 1, fps_);
    if (audio) {
      const std::size_t at = audio->size();
      audio->resize(at + 2 * samples);
      SoundRenderOffline(audio->data() + at, samples);
    } else {
      SoundRenderOffline(nullptr, samples);
    }
  }
  ++frame_;
  if (fullSize) {
    const Rect area = PictureArea(run_.Window.Init.KeepAspect, width_, height_);
    glViewport(area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top);
  } else {
    glViewport(0, 0, std::max(1, width_ / kCheapDivisor), std::max(1, height_ / kCheapDivisor));
  }
  frameTime_ = DrawDemoFrame(run_);
  inCreak_ = !run_.MusicStarted;
  glFinish();
  // Nobody pumps this window's messages (that would take the quit signals the tool watches for):
  // the end is read from the timeline, which has posted its quit on this frame.
  if (run_.MusicStarted && TimelineRowFor(frameTime_) == kShowOverRow) run_.Running = false;
}

MomentStep OfflineShow::StepTowards(double at) {
  const double frameMs = 1000.0 / fps_;
  const double predicted = frame_ > 0 ? ShowTime() + frameMs : -creakLengthMs_;
  // The music starts on the frame after the creak stops, wherever the creak's clock stood.
  const bool nearMusicStart = inCreak_ && at >= 0 && ShowTime() >= -3 * frameMs;
  const bool fullSize = predicted >= at - 2 * frameMs || nearMusicStart;
  Step(fullSize);
  if (Ended()) return MomentStep::Ended;
  if (ShowTime() < at - 1e-6) return MomentStep::Before;
  return fullSize ? MomentStep::Reached : MomentStep::Missed;
}

std::vector<std::uint8_t> OfflineShow::ReadRgb() const {
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width_) * height_ * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<std::uint8_t> topDown(bottomUp.size());
  const std::size_t stride = static_cast<std::size_t>(width_) * 3;
  for (int y = 0; y < height_; ++y)
    std::copy_n(bottomUp.begin() + (height_ - 1 - y) * stride, stride, topDown.begin() + y * stride);
  return topDown;
}

// Mesa's driver leaves a few KB behind when it is unloaded at exit, and a sanitized build would
// report them as ours; the show's own leaks are checked by the tests that draw without Mesa.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
