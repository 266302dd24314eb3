// The show built on its resources but for the figure's animation, cut short: loading stops at
// that step with the loader's error, and every owner the run had made is torn down on the way
// out, newest first.
#include <gtest/gtest.h>

#include <string>

#include "audio/sound.h"
#include "platform/null/null_platform.h"
#include "show/demo.h"

namespace {

DisplaySettings Mode(std::uint32_t width, std::uint32_t height) {
  DisplaySettings mode{};
  mode.Size = kDisplaySettingsSize;
  mode.Fields = kFieldBitsPerPixel | kFieldWidth | kFieldHeight | kFieldFrequency;
  mode.BitsPerPixel = 32;
  mode.Width = width;
  mode.Height = height;
  mode.Frequency = 60;
  return mode;
}

std::uint32_t CurrentWidth() {
  DisplaySettings current{};
  EXPECT_TRUE(EnumerateDisplaySettings(kCurrentSettings, &current));
  return current.Width;
}

TEST(LoadError, EndsTheRunWithTheLoadersErrorAndTearsDownEveryOwner) {
  SetNullDisplayModes({Mode(640, 480), Mode(800, 600)});
  LaunchSettings settings;
  settings.Width = 800;
  settings.Height = 600;
  settings.BitsPerPixel = 32;
  settings.RefreshRate = 60;
  std::string error;
  {
    Demo demo(CurrentModuleInstance(), &settings, ShowOptions{.Mute = true});
    try {
      while (demo.Turn() == DemoTurn::Loading) {
      }
    } catch (const std::exception& e) {
      error = e.what();
    }
    EXPECT_EQ(CurrentWidth(), 800u);  // full screen while the run's window is there
  }
  EXPECT_NE(error.find("stroke animation"), std::string::npos) << error;
  EXPECT_EQ(CurrentWidth(), 640u);    // the desktop's mode is back
  EXPECT_EQ(ShowPointer(false), -1);  // shown again as often as it was hidden
  ShowPointer(true);
  WindowClass probe{};
  probe.ClassName = "OpenGL";
  EXPECT_TRUE(RegisterWindowClass(probe));  // the class was unregistered
  UnregisterWindowClass("OpenGL", CurrentModuleInstance());
  EXPECT_TRUE(SoundInit(0, 44100, 0, nullptr));  // the sound layer was closed, its thread stopped
  SoundFree();
}

}  // namespace
