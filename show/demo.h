#pragma once
// The show as turns a host loop drives: open the window, load, then frame after frame until the
// end, making the window anew whenever the run switches between full screen and a window. The
// desktop's RunDemo turns it as fast as its loop goes; a host that owns the loop (a browser) turns
// it once per frame it is given. No turn waits.
#include <memory>

#include "platform/platform.h"
#include "show/launch_settings.h"
#include "show/run_state.h"

// What one turn of the show did.
enum class DemoTurn {
  Loading,  // opened the window, or ran a step of the loading sequence
  Drew,     // drew and swapped a frame of the show
  Hidden,   // nothing to draw: the window is minimised until its next message
  Over,     // the run has ended; Demo::Result says how
};

class Demo {
 public:
  // Settings null: full screen at 800 x 600; cancelled: the run is over before it begins.
  Demo(ModuleInstance instance, const LaunchSettings* settings, ShowOptions options);
  ~Demo();
  Demo(const Demo&) = delete;
  Demo& operator=(const Demo&) = delete;

  DemoTurn Turn();
  // 0 when the run ended, was cancelled or its window could not be made; -1 when the window class
  // could not be registered.
  int Result() const { return result_; }
  const DemoRun& Run() const { return run_; }

 private:
  struct Owners;  // of the window class, the window, the loaded show, the loading sequence

  DemoTurn OpenWindow();
  void End();

  DemoRun run_;
  std::unique_ptr<Owners> owners_;
  int result_ = 0;
  bool over_ = false;
};

// The show's entry once the setup dialog has closed: the run's turns in a loop, frames paced to
// the display where vertical sync was asked for, waiting while the window is minimised.
int RunDemo(ModuleInstance instance, const LaunchSettings* settings, ShowOptions options);
