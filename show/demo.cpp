#include "show/demo.h"

#include <optional>

#include "show/frame_loop.h"
#include "show/frame_pacing.h"
#include "show/gl_window.h"
#include "show/loading.h"
#include "show/window_procedure.h"

// Torn down newest first, on every way out, an error's included: the loading sequence, the loaded
// show, the window, the class.
struct Demo::Owners {
  std::optional<ScopedDemoWindowClass> WindowClass;
  std::optional<ScopedGLWindow> Window;
  std::optional<LoadedDemo> Loaded;
  std::optional<LoadingSequence> Loading;

  void CloseWindow() {
    Loading.reset();
    Loaded.reset();
    Window.reset();
  }
};

namespace {

void ShowError(const char* text) { ShowMessageBox(nullptr, text, "Error", kMessageBoxOk | kMessageBoxIconWarning); }

// The display's refresh in Hz, 0 when it reports none.
int RefreshRate() {
  DisplaySettings current{};
  current.Size = kDisplaySettingsSize;
  return EnumerateDisplaySettings(kCurrentSettings, &current) ? static_cast<int>(current.Frequency) : 0;
}

}  // namespace

Demo::Demo(ModuleInstance instance, const LaunchSettings* settings, ShowOptions options)
    : run_(instance, settings, options), owners_(std::make_unique<Owners>()) {
  if (settings && settings->Cancelled) {
    over_ = true;
    return;
  }
  if (!owners_->WindowClass.emplace(run_.AppInfo).Registered()) {
    ShowError("Error Registering Window Class!");
    result_ = -1;
    End();
    return;
  }
  run_.Running = true;
}

Demo::~Demo() = default;

DemoTurn Demo::Turn() {
  if (over_) return DemoTurn::Over;
  if (!owners_->Window) return OpenWindow();
  if (owners_->Loading) {
    if (!owners_->Loading->Step()) owners_->Loading.reset();
    return DemoTurn::Loading;
  }
  switch (RunFrameTurn(run_)) {
    case FrameTurn::Drew: return DemoTurn::Drew;
    case FrameTurn::Hidden: return DemoTurn::Hidden;
    case FrameTurn::Quit:
    case FrameTurn::SwitchMode: break;
  }
  owners_->CloseWindow();
  if (run_.Running) return DemoTurn::Loading;  // the next turn makes the window in the other mode
  End();
  return DemoTurn::Over;
}

DemoTurn Demo::OpenWindow() {
  run_.Window.Init.IsFullScreen = run_.Fullscreen;
  if (!owners_->Window.emplace(run_.Window).IsOpen()) {
    ShowError("Error Creating OpenGL Window");
    run_.Running = false;
    End();
    return DemoTurn::Over;
  }
  owners_->Loaded.emplace();
  owners_->Loading.emplace(run_);
  return DemoTurn::Loading;
}

void Demo::End() {
  owners_.reset();  // everything let go, the class unregistered last
  over_ = true;
}

int RunDemo(ModuleInstance instance, const LaunchSettings* settings, ShowOptions options) {
  const ScopedFineTimer fineTimer;  // the pacer sleeps to the millisecond while the show runs
  Demo demo(instance, settings, options);
  std::optional<FramePacer> pacer;  // one per window, from its first frame
  for (;;) {
    switch (demo.Turn()) {
      case DemoTurn::Loading: pacer.reset(); break;
      case DemoTurn::Drew:
        if (!pacer) pacer.emplace(demo.Run().Window.Init.VerticalSync, RefreshRate());
        pacer->AfterSwap();
        break;
      case DemoTurn::Hidden: WaitWindowMessage(); break;
      case DemoTurn::Over: return demo.Result();
    }
  }
}
