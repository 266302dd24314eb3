#include <gtest/gtest.h>

#include <cstring>

#include "show/frame_loop.h"
#include "show/gl_window.h"
#include "show/launch_settings.h"
#include "show/run_state.h"
#include "show/window_procedure.h"
#include "tests/support/recording_gl.h"

namespace {

// A window of the show's class that exists only as a record: no native window is made until it
// gets a pixel format, so the procedure can be driven without a display.
class WindowProcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    appInfo_ = {CurrentModuleInstance(), "WindowProcTest"};
    ASSERT_TRUE(RegisterDemoWindowClass(&appInfo_));
    std::memset(&keys_, 0, sizeof keys_);
    std::memset(&window_, 0, sizeof window_);
    window_.KeyTable = &keys_;
    window_.Handle = CreatePlatformWindow(0, appInfo_.ClassName, "test", kStyleOverlappedWindow, 0, 0, 100, 100,
                                          appInfo_.Instance, &window_);
    ASSERT_NE(window_.Handle, nullptr);
    recording_gl::Clear();
  }
  void TearDown() override {
    DestroyPlatformWindow(window_.Handle);
    UnregisterWindowClass(appInfo_.ClassName, appInfo_.Instance);
  }

  MessageResult Send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam = 0) {
    return DemoWindowProc(window_.Handle, message, wParam, lParam);
  }
  bool QuitPosted() {
    WindowMessage m;
    return PeekWindowMessage(&m, window_.Handle, kMsgQuit, kMsgQuit, kPeekRemove);
  }

  ApplicationInfo appInfo_{};
  KeyState keys_{};
  GLWindow window_{};
};

TEST_F(WindowProcTest, CreationStoresTheWindowRecordAsUserData) {
  EXPECT_EQ(GetWindowUserData(window_.Handle), &window_);
}

TEST_F(WindowProcTest, KeysInsideTheTableAreTrackedAndOthersIgnored) {
  Send(kMsgKeyDown, 27);
  EXPECT_TRUE(keys_.Down[27]);
  Send(kMsgKeyDown, 255);
  EXPECT_TRUE(keys_.Down[255]);
  Send(kMsgKeyUp, 27);
  EXPECT_FALSE(keys_.Down[27]);

  const KeyState before = keys_;
  for (std::uintptr_t outside : {std::uintptr_t{256}, std::uintptr_t{1000}, static_cast<std::uintptr_t>(-1),
                                 static_cast<std::uintptr_t>(-300)}) {
    EXPECT_EQ(Send(kMsgKeyDown, outside), 0);
    Send(kMsgKeyUp, outside);
  }
  EXPECT_EQ(std::memcmp(&before, &keys_, sizeof keys_), 0);
}

TEST_F(WindowProcTest, ScreenSaverAndMonitorPowerAreSwallowedAndCloseStillCloses) {
  Running = true;
  EXPECT_EQ(Send(kMsgSysCommand, kSysCommandScreenSave), 0);
  EXPECT_EQ(Send(kMsgSysCommand, kSysCommandMonitorPower), 0);
  EXPECT_TRUE(Running);
  EXPECT_FALSE(QuitPosted());

  Send(kMsgSysCommand, kSysCommandClose);  // the close button, through the default procedure
  EXPECT_FALSE(Running);
  EXPECT_TRUE(QuitPosted());
}

TEST_F(WindowProcTest, AltF4ArrivesAsClose) {
  Running = true;
  Send(kMsgSysKeyDown, kKeyF4);
  EXPECT_FALSE(Running);
  EXPECT_TRUE(QuitPosted());
  EXPECT_FALSE(keys_.Down[kKeyF4]);
}

TEST_F(WindowProcTest, FullscreenToggleFlipsTheGlobalAndPostsQuitButKeepsRunning) {
  Running = true;
  Fullscreen = false;
  Send(FullscreenToggleMessage, 0);
  EXPECT_TRUE(Fullscreen);
  EXPECT_TRUE(Running);
  EXPECT_TRUE(QuitPosted());
  Send(FullscreenToggleMessage, 0);
  EXPECT_FALSE(Fullscreen);
}

TEST_F(WindowProcTest, MinimisingHidesAndRestoringResetsViewportAndProjection) {
  window_.IsVisible = true;
  Send(kMsgSize, kSizeMinimized);
  EXPECT_FALSE(window_.IsVisible);
  EXPECT_EQ(recording_gl::Count("glViewport"), 0u);

  Send(kMsgSize, kSizeRestored, 640 | (480 << 16));
  EXPECT_TRUE(window_.IsVisible);
  const auto names = recording_gl::Names();
  const std::vector<std::string> expected = {"glViewport",     "glMatrixMode", "glLoadIdentity",
                                             "gluPerspective", "glMatrixMode", "glLoadIdentity"};
  EXPECT_EQ(names, expected);
  const GlCall viewport = recording_gl::CallsNamed("glViewport")[0];
  EXPECT_EQ(viewport.Args, (std::vector<double>{0, 0, 640, 480}));
  const GlCall perspective = recording_gl::CallsNamed("gluPerspective")[0];
  EXPECT_EQ(perspective.Args, (std::vector<double>{45.0, 640.0 / 480.0, 1.0, 100.0}));
}

TEST_F(WindowProcTest, KeepingTheAspectCentresA4To3PictureAndClipsToIt) {
  struct Case {
    int width, height;
    std::vector<double> picture;  // left, bottom, width, height
  };
  const Case cases[] = {
      {1280, 720, {160, 0, 960, 720}},   // wider: bars left and right
      {600, 800, {0, 175, 600, 450}},    // taller: bars above and below
      {800, 600, {0, 0, 800, 600}},      // already 4:3
      {1366, 768, {171, 0, 1024, 768}},  // an odd margin rounds down on the left
  };
  DemoOptions.KeepAspect = true;
  for (const Case& c : cases) {
    recording_gl::Clear();
    Send(kMsgSize, kSizeRestored, c.width | (c.height << 16));
    EXPECT_EQ(recording_gl::CallsNamed("glViewport").at(0).Args, c.picture) << c.width << "x" << c.height;
    EXPECT_EQ(recording_gl::CallsNamed("glScissor").at(0).Args, c.picture) << c.width << "x" << c.height;
    EXPECT_EQ(recording_gl::CallsNamed("gluPerspective").at(0)[1], c.picture[2] / c.picture[3]);
  }
  DemoOptions.KeepAspect = false;
}

TEST_F(WindowProcTest, TheBarsAreClearedBlackWithoutDisturbingTheScenesState) {
  ClearPictureBars();
  EXPECT_TRUE(recording_gl::Calls().empty());  // nothing happens to a picture that fills the frame

  DemoOptions.KeepAspect = true;
  ClearPictureBars();
  DemoOptions.KeepAspect = false;
  const std::vector<std::string> expected = {"glPushAttrib", "glDisable", "glClearColor", "glClear", "glPopAttrib"};
  EXPECT_EQ(recording_gl::Names(), expected);
  EXPECT_EQ(recording_gl::CallsNamed("glClearColor")[0].Args, (std::vector<double>{0, 0, 0, 1}));
}

TEST_F(WindowProcTest, AnEscapeTapBetweenTwoFramesStillEndsTheShowOnce) {
  MainWindow = &window_;
  Keys = &keys_;
  Running = true;
  Send(kMsgKeyDown, 27);
  Send(kMsgKeyUp, 27);  // released before the next frame looks
  CheckEscape();
  EXPECT_TRUE(QuitPosted());
  EXPECT_FALSE(Running);

  Running = true;
  CheckEscape();  // the tap is used up
  EXPECT_FALSE(QuitPosted());
  EXPECT_TRUE(Running);
  Send(kMsgKeyDown, 'A');
  CheckEscape();
  EXPECT_FALSE(QuitPosted());
}

TEST_F(WindowProcTest, ZeroHeightUsesHeightOneForTheAspect) {
  Send(kMsgSize, kSizeMaximized, 300);
  EXPECT_EQ(recording_gl::CallsNamed("gluPerspective")[0][1], 300.0);
}

TEST(WindowProcBeforeCreation, MessagesWithoutTheRecordGoToTheDefaultProcedure) {
  ApplicationInfo appInfo{CurrentModuleInstance(), "BeforeCreation"};
  ASSERT_TRUE(RegisterDemoWindowClass(&appInfo));
  WindowHandle handle = CreatePlatformWindow(0, appInfo.ClassName, "t", 0, 0, 0, 10, 10, appInfo.Instance, nullptr);
  ASSERT_NE(handle, nullptr);
  Running = true;
  EXPECT_EQ(DemoWindowProc(handle, kMsgSize, kSizeMinimized, 0), 0);
  EXPECT_EQ(DemoWindowProc(handle, kMsgClose, 0, 0), 0);  // the default destroys the window
  EXPECT_TRUE(Running);
  EXPECT_FALSE(DestroyPlatformWindow(handle));
  UnregisterWindowClass(appInfo.ClassName, appInfo.Instance);
}

}  // namespace
