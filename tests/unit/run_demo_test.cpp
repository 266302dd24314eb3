#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/null/null_platform.h"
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
  // A display without OpenGL, whose only mode is not 800 x 600: the window cannot get its surface.
  SetNullOpenGL(false);

  EXPECT_EQ(RunDemo(CurrentModuleInstance()), 0);
  EXPECT_FALSE(Running);
  EXPECT_TRUE(ClassIsFree());
  ASSERT_FALSE(g_boxes.empty());
  EXPECT_EQ(g_boxes.back().Text, "Error Creating OpenGL Window");
  // No dialog: full screen at 800 x 600 was asked for first, which the null display does not list.
  EXPECT_EQ(g_boxes.front().Text, "Mode Switch Failed.\nRunning In Windowed Mode.");
  SetNullOpenGL(true);
}

}  // namespace
