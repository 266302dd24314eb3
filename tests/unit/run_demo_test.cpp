#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/null/null_platform.h"
#include "show/demo.h"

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
  void TearDown() override { SetMessageBoxObserver(nullptr); }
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
  EXPECT_EQ(RunDemo(CurrentModuleInstance(), &settings, {}), 0);
  EXPECT_TRUE(ClassIsFree());
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(RunDemoTest, FailedRegistrationShowsBothMessagesAndReturnsMinusOne) {
  WindowClass taken{};
  taken.ClassName = "OpenGL";
  ASSERT_TRUE(RegisterWindowClass(taken));
  EXPECT_EQ(RunDemo(CurrentModuleInstance(), nullptr, {}), -1);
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

  EXPECT_EQ(RunDemo(CurrentModuleInstance(), nullptr, {}), 0);
  EXPECT_TRUE(ClassIsFree());
  ASSERT_FALSE(g_boxes.empty());
  EXPECT_EQ(g_boxes.back().Text, "Error Creating OpenGL Window");
  // No dialog: full screen at 800 x 600 was asked for first, which the null display does not list.
  EXPECT_EQ(g_boxes.front().Text, "Mode Switch Failed.\nRunning In Windowed Mode.");
  SetNullOpenGL(true);
}

// A host that owns the loop turns the show once per frame: the window, then a turn for each loading
// step and for each look at the tune's fade, then frame after frame. A switch of mode closes the
// window and makes it anew in the other mode, loading again; Escape ends the run.
TEST_F(RunDemoTest, AHostTurnsTheShowFromItsWindowThroughASwitchOfModeToEscape) {
  LaunchSettings settings;
  settings.Width = 640;
  settings.Height = 480;
  settings.BitsPerPixel = 32;
  settings.Windowed = true;
  Demo demo(CurrentModuleInstance(), &settings, ShowOptions{.Mute = true});
  // Turns until one that is not loading; the tune's fade follows the silent output's real time.
  const auto loadWindow = [&demo] {
    int turns = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    DemoTurn turn;
    while ((turn = demo.Turn()) == DemoTurn::Loading && std::chrono::steady_clock::now() < giveUp) ++turns;
    EXPECT_EQ(turn, DemoTurn::Drew);
    return turns;
  };
  const WindowHandle& window = demo.Run().Window.Handle;

  EXPECT_GT(loadWindow(), 1 + 14);  // the window, fourteen steps, the fade
  EXPECT_FALSE(demo.Run().Window.Init.IsFullScreen);
  EXPECT_EQ(demo.Turn(), DemoTurn::Drew);

  PostWindowMessage(window, kMsgUser + 1, 0, 0);
  EXPECT_EQ(demo.Turn(), DemoTurn::Loading);
  EXPECT_GT(loadWindow(), 1 + 14);
  EXPECT_TRUE(demo.Run().Window.Init.IsFullScreen);  // the null display takes 640 x 480 full screen

  PostWindowMessage(window, kMsgKeyDown, kKeyEscape, 0);
  EXPECT_EQ(demo.Turn(), DemoTurn::Drew);  // the frame that sees Escape is still drawn
  EXPECT_EQ(demo.Turn(), DemoTurn::Over);
  EXPECT_EQ(demo.Result(), 0);
  EXPECT_TRUE(ClassIsFree());
  EXPECT_TRUE(g_boxes.empty());
}

}  // namespace
