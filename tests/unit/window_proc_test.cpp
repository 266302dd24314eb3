#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "show/frame_loop.h"
#include "show/gl_window.h"
#include "show/run_state.h"
#include "show/window_procedure.h"
#include "tests/support/recording_gl.h"

namespace {

// A window of the show's class that exists only as a record: no native window is made until it
// gets a pixel format, so the procedure can be driven without a display.
class WindowProcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run_.AppInfo.ClassName = "WindowProcTest";
    ASSERT_TRUE(RegisterDemoWindowClass(&run_.AppInfo));
    window_.Handle = CreatePlatformWindow(0, run_.AppInfo.ClassName, "test", kStyleOverlappedWindow, 0, 0, 100, 100,
                                          run_.AppInfo.Instance, &window_);
    ASSERT_NE(window_.Handle, nullptr);
    recording_gl::Clear();
  }
  void TearDown() override {
    DestroyPlatformWindow(window_.Handle);
    UnregisterWindowClass(run_.AppInfo.ClassName, run_.AppInfo.Instance);
  }

  MessageResult Send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam = 0) {
    return DemoWindowProc(window_.Handle, message, wParam, lParam);
  }
  // Why the quit message waiting for the window would stop the pump, if one waits.
  std::optional<PumpStop> PostedQuit() {
    WindowMessage m;
    if (!PeekWindowMessage(&m, window_.Handle, kMsgQuit, kMsgQuit, kPeekRemove)) return std::nullopt;
    return static_cast<PumpStop>(m.WParam);
  }

  DemoRun run_{CurrentModuleInstance(), nullptr, {}};
  GLWindow& window_ = run_.Window;
  KeyState& keys_ = run_.Keys;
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
  EXPECT_EQ(Send(kMsgSysCommand, kSysCommandScreenSave), 0);
  EXPECT_EQ(Send(kMsgSysCommand, kSysCommandMonitorPower), 0);
  EXPECT_EQ(PostedQuit(), std::nullopt);

  Send(kMsgSysCommand, kSysCommandClose);  // the close button, through the default procedure
  EXPECT_EQ(PostedQuit(), PumpStop::Quit);
}

TEST_F(WindowProcTest, AltF4ArrivesAsClose) {
  Send(kMsgSysKeyDown, kKeyF4);
  EXPECT_EQ(PostedQuit(), PumpStop::Quit);
  EXPECT_FALSE(keys_.Down[kKeyF4]);
}

TEST_F(WindowProcTest, TheToggleMessageStopsThePumpForASwitchOfMode) {
  Send(FullscreenToggleMessage, 0);
  EXPECT_EQ(PostedQuit(), PumpStop::SwitchMode);
}

// The pump says why it stopped, and the run's state follows in one place: a switch flips the mode
// of the next window and the run goes on; a quit ends it, also when a switch was queued first.
TEST_F(WindowProcTest, ThePumpStopsAtTheQuitMessageAndSaysWhy) {
  struct Case {
    std::vector<std::uint32_t> sent;
    FrameTurn turn;
    bool running, fullscreen;
  };
  const Case cases[] = {
      {{FullscreenToggleMessage}, FrameTurn::SwitchMode, true, false},
      {{kMsgClose}, FrameTurn::Quit, false, true},
      {{FullscreenToggleMessage, kMsgClose}, FrameTurn::Quit, false, true},
  };
  for (const Case& c : cases) {
    run_.Running = true;
    run_.Fullscreen = true;
    for (std::uint32_t message : c.sent) PostWindowMessage(window_.Handle, message, 0, 0);
    EXPECT_EQ(RunFrameTurn(run_), c.turn);
    EXPECT_EQ(run_.Running, c.running);
    EXPECT_EQ(run_.Fullscreen, c.fullscreen);
    EXPECT_EQ(PostedQuit(), std::nullopt);  // no second stop left behind
  }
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
  window_.Init.KeepAspect = true;
  for (const Case& c : cases) {
    recording_gl::Clear();
    Send(kMsgSize, kSizeRestored, c.width | (c.height << 16));
    EXPECT_EQ(recording_gl::CallsNamed("glViewport").at(0).Args, c.picture) << c.width << "x" << c.height;
    EXPECT_EQ(recording_gl::CallsNamed("glScissor").at(0).Args, c.picture) << c.width << "x" << c.height;
    EXPECT_EQ(recording_gl::CallsNamed("gluPerspective").at(0)[1], c.picture[2] / c.picture[3]);
  }
}

TEST_F(WindowProcTest, TheBarsAreClearedBlackWithoutDisturbingTheScenesState) {
  ClearPictureBars(false);
  EXPECT_TRUE(recording_gl::Calls().empty());  // nothing happens to a picture that fills the frame

  ClearPictureBars(true);
  const std::vector<std::string> expected = {"glPushAttrib", "glDisable", "glClearColor", "glClear", "glPopAttrib"};
  EXPECT_EQ(recording_gl::Names(), expected);
  EXPECT_EQ(recording_gl::CallsNamed("glClearColor")[0].Args, (std::vector<double>{0, 0, 0, 1}));
}

TEST_F(WindowProcTest, AnEscapeTapBetweenTwoFramesStillEndsTheShowOnce) {
  Send(kMsgKeyDown, 27);
  Send(kMsgKeyUp, 27);  // released before the next frame looks
  CheckEscape(run_);
  EXPECT_EQ(PostedQuit(), PumpStop::Quit);

  CheckEscape(run_);  // the tap is used up
  EXPECT_EQ(PostedQuit(), std::nullopt);
  Send(kMsgKeyDown, 'A');
  CheckEscape(run_);
  EXPECT_EQ(PostedQuit(), std::nullopt);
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
  EXPECT_EQ(DemoWindowProc(handle, kMsgSize, kSizeMinimized, 0), 0);
  EXPECT_EQ(DemoWindowProc(handle, kMsgClose, 0, 0), 0);  // the default destroys the window
  EXPECT_FALSE(DestroyPlatformWindow(handle));
  UnregisterWindowClass(appInfo.ClassName, appInfo.Instance);
}

// The window emulation under the SDL and null backends: a context cannot stay current on a window
// that is gone.
TEST(WindowEmulation, DestroyingAWindowWhoseContextIsCurrentLeavesNoneCurrent) {
  WindowClass windowClass{};
  windowClass.ClassName = "Emulation";
  ASSERT_TRUE(RegisterWindowClass(windowClass));
  WindowHandle window = CreatePlatformWindow(0, "Emulation", "t", 0, 0, 0, 10, 10, CurrentModuleInstance(), nullptr);
  PixelFormatRequest request{};
  request.Flags = kPixelDrawToWindow | kPixelSupportOpenGL;
  const DeviceContextHandle dc = GetDeviceContext(window);
  ASSERT_TRUE(SetPixelFormatOf(dc, ChoosePixelFormatFor(dc, &request), &request));
  const RenderContextHandle rc = CreateRenderContext(dc);
  ASSERT_TRUE(MakeRenderContextCurrent(dc, rc));
  EXPECT_NE(LookupSwapIntervalFunction(), nullptr);  // offered only while a context is current

  DestroyPlatformWindow(window);
  EXPECT_EQ(LookupSwapIntervalFunction(), nullptr);
  DeleteRenderContext(rc);
  UnregisterWindowClass("Emulation", CurrentModuleInstance());
}

}  // namespace
