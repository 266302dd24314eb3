#pragma once
// Base of the render tests that draw the show's scenes: one offscreen window per test suite on
// which the show has started headless, with everything the loading steps load. The sound mixes
// offline, so it moves only when a test mixes it. With TROV_FRAME_DIR set, tests can leave frames
// there as PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <functional>
#include <string>

#include "render/music_time.h"
#include "render/vector_math.h"
#include "show/loading.h"
#include "tests/support/offscreen_gl.h"

class LoadedShowTest : public ::testing::Test {
 protected:
  static constexpr double kFrameStep = 1000.0 / 60;

  static void SetUpTestSuite() {
    gl_ = new OffscreenGL(800, 600);
    startFailure_.clear();
    if (!gl_->Ok()) {
      startFailure_ = "no offscreen OpenGL window";
      return;
    }
    try {
      InitializeDemoHeadless(gl_->Run(), 1);
    } catch (const std::exception& e) {
      startFailure_ = e.what();
    }
  }
  static void TearDownTestSuite() {
    ShutdownDemo();
    delete gl_;
    gl_ = nullptr;
  }

  void SetUp() override { ASSERT_EQ(startFailure_, "") << "the show did not start"; }

  // One frame as the frame loop draws it at music time t.
  static void DrawMusicFrame(double t, const std::function<void(double)>& scene, double timeStep = kFrameStep) {
    MusicTime = t;
    UpdateStrokeWobble();
    scene(timeStep);
  }

  static void SaveFrameIfAsked(const std::string& name) {
    if (const char* dir = std::getenv("TROV_FRAME_DIR")) {
      EXPECT_TRUE(gl_->SavePng(std::string(dir) + "/" + name + ".png"));
    }
  }

  static inline OffscreenGL* gl_ = nullptr;
  static inline std::string startFailure_;
};
