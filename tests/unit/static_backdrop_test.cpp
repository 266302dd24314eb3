/*
 * Runs KeepBackdrop, RestoreBackdrop and ForgetBackdrop against the recording OpenGL and judges
 * them by the calls they leave and by whether a restore succeeds. The kept copy outlives both a
 * test and recording_gl::Clear, so tests clear the record to count only what follows and call
 * ForgetBackdrop to start as if in a new context. A restore depends on the viewport and clear
 * colour in force, which is why they are set again before most calls.
 */
#include "render/static_backdrop.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/support/recording_gl.h"

namespace {

class StaticBackdrop : public ::testing::Test {
 protected:
  // Clear leaves the largest texture size alone, so a test that lowers it would otherwise pass its
  // limit on to the next one.
  void TearDown() override { recording_gl::SetMaxTextureSize(8192); }
  void SetUp() override {
    ForgetBackdrop();
    recording_gl::Clear();
    // The origin is off zero and differs in x and y, so a copy that dropped or swapped the offsets
    // would show in the recorded arguments.
    glViewport(37, 21, 701, 555);
    glClearColor(0, 0.22f, 0.38f, 1);
    KeepBackdrop(Backdrop::Pole);
  }
};

// The recording OpenGL is a 1.1, which wants texture sides of powers of two.
TEST_F(StaticBackdrop, KeepsTheViewportInAPowerOfTwoTexture) {
  const auto images = recording_gl::CallsNamed("glTexImage2D");
  ASSERT_EQ(images.size(), 1u);
  // Arguments 3 and 4 are the width and height; 701 and 555 both lie between 512 and 1024, so each
  // side rounds up to 1024.
  EXPECT_EQ(images[0][3], 1024);
  EXPECT_EQ(images[0][4], 1024);
  const auto copies = recording_gl::CallsNamed("glCopyTexSubImage2D");
  ASSERT_EQ(copies.size(), 1u);
  // Texel (0, 0) receives the viewport's lower left pixel, (37, 21) in the window, not the
  // window's own corner.
  EXPECT_EQ(copies[0].Args, (std::vector<double>{GL_TEXTURE_2D, 0, 0, 0, 37, 21, 701, 555}));

  recording_gl::Clear();
  glViewport(37, 21, 701, 555);
  glClearColor(0, 0.22f, 0.38f, 1);
  KeepBackdrop(Backdrop::SharpTitle);  // fits: the texture is reused
  EXPECT_EQ(recording_gl::Count("glTexImage2D"), 0u);
  EXPECT_EQ(recording_gl::Count("glCopyTexSubImage2D"), 1u);
}

TEST_F(StaticBackdrop, PutsBackOnePixelPerTexelUnblendedAndClearsTheDepth) {
  recording_gl::Clear();
  glViewport(37, 21, 701, 555);
  glClearColor(0, 0.22f, 0.38f, 1);
  ASSERT_TRUE(RestoreBackdrop(Backdrop::Pole));
  // Find gives Calls().size() for a name that never occurs, so a missing glDisable fails here too.
  // With blending on, the stored pixels would mix with what the frame already holds.
  EXPECT_LT(recording_gl::Find("glDisable"), recording_gl::Find("glBegin"));
  EXPECT_EQ(recording_gl::CallsNamed("glDisable")[0][0], GL_BLEND);
  EXPECT_EQ(recording_gl::CallsNamed("glOrtho")[0].Args, (std::vector<double>{0, 701, 0, 555, -1, 1}));
  const auto corners = recording_gl::CallsNamed("glVertex");
  ASSERT_EQ(corners.size(), 4u);
  EXPECT_EQ(corners[2].Args, (std::vector<double>{701, 555, 0}));
  // The quad spans 701 units of a 701 unit projection and 701 of the texture's 1024 texels, so
  // texels and pixels match one to one and the unused rest of the texture stays out.
  EXPECT_EQ(recording_gl::CallsNamed("glTexCoord")[2].Args, (std::vector<double>{701.0 / 1024, 555.0 / 1024}));
  EXPECT_EQ(recording_gl::Count("glPushAttrib"), recording_gl::Count("glPopAttrib"));
  EXPECT_EQ(recording_gl::Count("glPushMatrix"), recording_gl::Count("glPopMatrix"));
  EXPECT_EQ(recording_gl::CallsNamed("glClear").back()[0], GL_DEPTH_BUFFER_BIT);
}

TEST_F(StaticBackdrop, IsPutBackOnlyForTheSameBackdropViewportAndClearColour) {
  struct Case {
    const char* what;
    Backdrop which;
    // Runs after the kept viewport and clear colour are set, so each case differs from the kept
    // state in one respect.
    std::function<void()> change;
  };
  const Case cases[] = {
      {"another backdrop", Backdrop::SharpTitle, [] {}},
      {"a changing one", Backdrop::Changing, [] {}},
      {"another viewport", Backdrop::Pole, [] { glViewport(0, 0, 800, 600); }},
      {"another clear colour", Backdrop::Pole, [] { glClearColor(0, 0, 0, 1); }},
  };
  for (const Case& c : cases) {
    recording_gl::Clear();
    glViewport(37, 21, 701, 555);
    glClearColor(0, 0.22f, 0.38f, 1);
    c.change();
    EXPECT_FALSE(RestoreBackdrop(c.which)) << c.what;
    EXPECT_EQ(recording_gl::Count("glBegin") + recording_gl::Count("glClear"), 0u) << c.what;
  }
  // The refusals above must not have cost the copy: with the old state back it is still usable.
  recording_gl::Clear();
  glViewport(37, 21, 701, 555);
  glClearColor(0, 0.22f, 0.38f, 1);
  EXPECT_TRUE(RestoreBackdrop(Backdrop::Pole)) << "the same again";
  ForgetBackdrop();
  EXPECT_FALSE(RestoreBackdrop(Backdrop::Pole)) << "forgotten with its context";
}

// Windows' own OpenGL 1.1 takes textures of 1024 at most, so a 1280 x 720 window (a 2048 x 1024
// texture) gets no copy; nor does a driver that refuses the texture or the copy. The scene then
// draws its backdrop every frame, as it would without a copy, and no copy is tried again until a
// new context; a complaint left before, or a driver that does not know the largest size, stops
// nothing.
TEST_F(StaticBackdrop, IsKeptOnlyWhereTheDriverCanHoldTheCopy) {
  struct Case {
    const char* what;
    int maxTextureSize;
    GLsizei width, height;
    const char* failingCall;
    GLenum earlierError;
    bool kept;
  };
  // 1024 x 768 needs 1024 x 1024, exactly the limit, and must pass. 800 x 600 fits easily, so
  // there only the injected failure or earlier error can decide.
  const Case cases[] = {
      {"1280 x 720 on a 1024 driver", 1024, 1280, 720, nullptr, GL_NO_ERROR, false},
      {"1024 x 768 on a 1024 driver", 1024, 1024, 768, nullptr, GL_NO_ERROR, true},
      {"the texture refused", 8192, 800, 600, "glTexImage2D", GL_NO_ERROR, false},
      {"the copy refused", 8192, 800, 600, "glCopyTexSubImage2D", GL_NO_ERROR, false},
      {"an earlier error", 8192, 800, 600, nullptr, GL_INVALID_OPERATION, true},
      {"no largest size known", 0, 1280, 720, nullptr, GL_NO_ERROR, true},
  };
  for (const Case& c : cases) {
    ForgetBackdrop();
    recording_gl::Clear();
    recording_gl::SetMaxTextureSize(c.maxTextureSize);
    if (c.failingCall) recording_gl::FailNextCall(c.failingCall, GL_OUT_OF_MEMORY);
    recording_gl::RaiseError(c.earlierError);
    glViewport(0, 0, c.width, c.height);
    KeepBackdrop(Backdrop::Pole);
    // No recorded image at all also passes, as when the size is turned down before any upload.
    for (const GlCall& image : recording_gl::CallsNamed("glTexImage2D"))
      EXPECT_TRUE(c.maxTextureSize == 0 || (image[3] <= c.maxTextureSize && image[4] <= c.maxTextureSize)) << c.what;
    EXPECT_EQ(RestoreBackdrop(Backdrop::Pole), c.kept) << c.what;
    if (c.kept) continue;
    EXPECT_EQ(recording_gl::Count("glBegin"), 0u) << c.what << ": no flat quad in place of the picture";
    EXPECT_EQ(recording_gl::Count("glPushAttrib"), recording_gl::Count("glPopAttrib")) << c.what;

    recording_gl::Clear();
    KeepBackdrop(Backdrop::Pole);
    EXPECT_EQ(recording_gl::Count("glTexImage2D") + recording_gl::Count("glCopyTexSubImage2D"), 0u)
        << c.what << ": not tried again in the same context";
    EXPECT_FALSE(RestoreBackdrop(Backdrop::Pole)) << c.what;
    ForgetBackdrop();
    // The injected failure was spent on the first attempt and the limit is raised here, so nothing
    // but a remembered refusal could still prevent the copy.
    recording_gl::SetMaxTextureSize(8192);
    KeepBackdrop(Backdrop::Pole);
    EXPECT_TRUE(RestoreBackdrop(Backdrop::Pole)) << c.what << ": tried again in a new context";
  }
}

TEST_F(StaticBackdrop, AChangingBackdropIsNeverKept) {
  // Drops the fixture's own copy from the count; that Pole copy is still held, and must not be
  // handed out for Changing.
  recording_gl::Clear();
  KeepBackdrop(Backdrop::Changing);
  EXPECT_EQ(recording_gl::Count("glCopyTexSubImage2D"), 0u);
  EXPECT_FALSE(RestoreBackdrop(Backdrop::Changing));
}

}  // namespace
