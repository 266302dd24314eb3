#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "show/frame_loop.h"
#include "show/launch_settings.h"
#include "show/run_state.h"

namespace {

struct Box {
  std::string Text, Caption;
  std::uint32_t Style;
};
std::vector<Box> g_boxes;

void Observe(const char* text, const char* caption, std::uint32_t style) { g_boxes.push_back({text, caption, style}); }

class RunDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_boxes.clear();
    SetMessageBoxObserver(Observe);
  }
  void TearDown() override {
    SetMessageBoxObserver(nullptr);
    VorklanDemoSetup = nullptr;
  }
  static bool ClassIsFree() {
    WindowClass probe{};
    probe.ClassName = "OpenGL";
    if (!RegisterWindowClass(probe)) return false;
    UnregisterWindowClass("OpenGL", CurrentModuleInstance());
    return true;
  }
};

TEST_F(RunDemoTest, CancelledDialogReturnsAtOnceWithoutRegisteringAnything) {
  LaunchSettings settings;
  settings.Cancelled = true;
  VorklanDemoSetup = &settings;
  Running = false;
  EXPECT_EQ(RunDemo(CurrentModuleInstance()), 0);
  EXPECT_TRUE(ClassIsFree());
  EXPECT_FALSE(Running);
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(RunDemoTest, FailedRegistrationShowsBothMessagesAndReturnsMinusOne) {
  WindowClass taken{};
  taken.ClassName = "OpenGL";
  ASSERT_TRUE(RegisterWindowClass(taken));
  EXPECT_EQ(RunDemo(CurrentModuleInstance()), -1);
  UnregisterWindowClass("OpenGL", CurrentModuleInstance());
  ASSERT_EQ(g_boxes.size(), 2u);
  EXPECT_EQ(g_boxes[0].Text, "RegisterClassEx Failed!");
  EXPECT_EQ(g_boxes[1].Text, "Error Registering Window Class!");
  for (const Box& b : g_boxes) {
    EXPECT_EQ(b.Caption, "Error");
    EXPECT_EQ(b.Style, 0x30u);
  }
}

TEST_F(RunDemoTest, FailedWindowCreationReportsItEndsTheLoopAndUnregisters) {
  // SDL's dummy video driver has no OpenGL, so the window cannot get its surface.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  const char* previous = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = previous ? previous : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);

  EXPECT_EQ(RunDemo(CurrentModuleInstance()), 0);
  EXPECT_FALSE(Running);
  EXPECT_TRUE(ClassIsFree());
  ASSERT_FALSE(g_boxes.empty());
  EXPECT_EQ(g_boxes.back().Text, "Error Creating OpenGL Window");
  // No dialog: full screen at 800 x 600 was asked for first, which the dummy display refuses.
  EXPECT_EQ(g_boxes.front().Text, "Mode Switch Failed.\nRunning In Windowed Mode.");

  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (previous) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
