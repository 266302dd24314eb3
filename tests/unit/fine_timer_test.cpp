// The show holds the system's fine timer while it runs, for its frames' sleeps, and gives it back
// however the run ends.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/null/null_platform.h"
#include "show/demo.h"

namespace {

struct Seen {
  std::string Text;
  int FineTimerRequests;
};
std::vector<Seen> g_seen;
bool g_throw = false;

void Observe(const char* text, const char*, std::uint32_t) {
  g_seen.push_back({text, NullFineTimerRequests()});
  if (g_throw) throw std::runtime_error(text);
}

class FineTimer : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen.clear();
    g_throw = false;
    SetMessageBoxObserver(Observe);
    ASSERT_EQ(NullFineTimerRequests(), 0);
  }
  void TearDown() override {
    SetMessageBoxObserver(nullptr);
    SetNullOpenGL(true);
  }
};

TEST_F(FineTimer, IsHeldWhileTheRunMakesItsWindowAndGivenBackWhenItEnds) {
  SetNullOpenGL(false);  // the window cannot be made: the run shows why and ends
  EXPECT_EQ(RunDemo(CurrentModuleInstance(), nullptr, {}), 0);
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen.back().Text, "Error Creating OpenGL Window");
  EXPECT_EQ(g_seen.back().FineTimerRequests, 1);
  EXPECT_EQ(NullFineTimerRequests(), 0);
}

TEST_F(FineTimer, IsGivenBackWhenAnErrorLeavesTheRun) {
  WindowClass taken{};
  taken.ClassName = "OpenGL";
  ASSERT_TRUE(RegisterWindowClass(taken));
  g_throw = true;  // the first message box of the run throws out of it
  EXPECT_THROW(RunDemo(CurrentModuleInstance(), nullptr, {}), std::runtime_error);
  UnregisterWindowClass("OpenGL", CurrentModuleInstance());
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].FineTimerRequests, 1);
  EXPECT_EQ(NullFineTimerRequests(), 0);
}

}  // namespace
