#pragma once
// Base of the render tests that draw the show's scenes: one offscreen window per test suite with
// the show's fixed OpenGL state and everything the loading steps load. The sound mixes offline, so
// it moves only when a test mixes it. With TROV_FRAME_DIR set, tests can leave frames there as PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "show/loading.h"
#include "platform/resources.h"
#include "audio/sound.h"
#include "render/music_time.h"
#include "render/stroke_renderer.h"
#include "render/vector_math.h"
#include "tests/support/offscreen_gl.h"

class LoadedShowTest : public ::testing::Test {
 protected:
  static constexpr double kFrameStep = 1000.0 / 60;

  static void SetUpTestSuite() {
    gl_ = new OffscreenGL(800, 600);
    loadedSteps_ = 0;
    missing_.clear();
    if (!gl_->Ok()) return;
    SetFixedGLState(gl_->Window());
    SoundInitOffline();
    try {
      RunLoadingSteps([](int step) { loadedSteps_ = step; });
    } catch (const ResourceNotFound& e) {
      missing_ = e.what();
    }
    UseFixedJitterSeed(1);
  }
  static void TearDownTestSuite() {
    SoundFree();
    delete gl_;
    gl_ = nullptr;
  }

  // Steps 1 to 12 load the music, the pictures and the line animations; 14 the creak.
  void SetUp() override {
    if (!gl_->Ok()) GTEST_SKIP() << "no offscreen OpenGL";
    if (loadedSteps_ < 12) GTEST_SKIP() << "a picture or line animation is missing: " << missing_;
  }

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
  static inline int loadedSteps_ = 0;
  static inline std::string missing_;
};
