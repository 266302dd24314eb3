// The silent output in a page: the page's interval timer fires about once a period, on the page's
// one thread, between the show's turns, and hands out every buffer whose deadline has passed, on
// deadlines counted from the start, so the pace is the output rate however late the timer fires.
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <vector>

#include "audio/silent_output.h"

namespace {

// A stall longer than this many periods (a hidden tab, whose timers the browser slows) is not
// made up in a burst.
constexpr std::uint64_t kStallPeriods = 4;

void OnTimer(void* output) { static_cast<SilentOutput*>(output)->TakeDueBuffers(); }

}  // namespace

void SilentOutput::Start(Fill fill, std::uint32_t periodFrames, std::uint32_t frameRate) {
  Stop();
  fill_ = fill;
  periodFrames_ = periodFrames;
  frameRate_ = frameRate;
  consumed_ = 0;
  startMs_ = emscripten_get_now();
  // The first buffer is handed out at once, as the thread does on the desktop.
  TakeDueBuffers();
  timer_ = emscripten_set_interval(OnTimer, 1000.0 * periodFrames / frameRate / 2, this);
}

void SilentOutput::TakeDueBuffers() {
  std::vector<std::uint8_t> buffer(std::size_t{periodFrames_} * 4);
  const double now = emscripten_get_now();
  auto dueMs = [&] { return startMs_ + 1000.0 * static_cast<double>(consumed_) / frameRate_; };
  if (now > dueMs() + 1000.0 * static_cast<double>(kStallPeriods * periodFrames_) / frameRate_) {
    startMs_ = now;
    consumed_ = 0;
  }
  while (dueMs() <= now) {
    fill_(nullptr, buffer.data(), static_cast<int>(buffer.size()));
    consumed_ += periodFrames_;
  }
}

// The timer runs on this thread, so no fill is running now.
void SilentOutput::Stop() {
  if (timer_ == 0) return;
  emscripten_clear_interval(timer_);
  timer_ = 0;
}
