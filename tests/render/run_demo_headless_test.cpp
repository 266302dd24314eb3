// The whole show, headless: RunDemo on an offscreen window with silent real-time audio, ended
// through each of its ways out.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>

#include "audio/sound.h"
#include "audio/sound_mixer.h"
#include "render/music_time.h"
#include "show/demo.h"
#include "show/launch_settings.h"
#include "show/loading.h"
#include "tests/support/offscreen_gl.h"

namespace {

using namespace std::chrono_literals;

std::atomic<int> g_modeSwitchMessages{0};
std::atomic<int> g_otherMessages{0};

void Observe(const char* text, const char*, std::uint32_t) {
  if (std::string(text) == "Mode Switch Failed.\nRunning In Windowed Mode.") ++g_modeSwitchMessages;
  else ++g_otherMessages;
}

// What a person at the keyboard or a window manager would send, from another thread as input
// arrives; the show's windows are the first few the process made.
void PushToShowWindows(std::function<void(SDL_Event&, Uint32 id)> fill) {
  for (Uint32 id = 1; id <= 16; ++id) {
    SDL_Event event{};
    fill(event, id);
    SDL_PushEvent(&event);
  }
}

void PressEscape() {
  PushToShowWindows([](SDL_Event& e, Uint32 id) {
    e.type = SDL_KEYDOWN;
    e.key.windowID = id;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  });
}

void ClickCloseButton() {
  PushToShowWindows([](SDL_Event& e, Uint32 id) {
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = id;
  });
}

class RunDemoHeadless : public ::testing::Test {
 protected:
  void SetUp() override {
    g_modeSwitchMessages = 0;
    g_otherMessages = 0;
    SetMessageBoxObserver(Observe);
    dialog_.Width = 160;
    dialog_.Height = 120;
    dialog_.BitsPerPixel = 32;
    dialog_.Windowed = true;
    dialog_.Cancelled = false;
  }
  void TearDown() override {
    if (helper_.joinable()) helper_.join();
    SetMessageBoxObserver(nullptr);
  }
  // Runs the show while `act` runs on another thread; returns RunDemo's result.
  int Run(std::function<void()> act) {
    helper_ = std::thread(std::move(act));
    const int result = RunDemo(CurrentModuleInstance(), &dialog_, {});
    helper_.join();
    return result;
  }
  static void ExpectDesktopRestored() {
    DisplaySettings current{}, desktop{};
    ASSERT_TRUE(EnumerateDisplaySettings(kCurrentSettings, &current));
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
    EXPECT_EQ(current.Width, static_cast<std::uint32_t>(mode.w));
    EXPECT_EQ(current.Height, static_cast<std::uint32_t>(mode.h));
    (void)desktop;
  }

  LaunchSettings dialog_;
  std::thread helper_;
};

TEST_F(RunDemoHeadless, EscapeEndsTheShowWithZero) {
  EXPECT_EQ(Run([] {
              std::this_thread::sleep_for(500ms);  // queued until loading is over, like a real key press
              PressEscape();
            }),
            0);
  EXPECT_EQ(g_otherMessages, 0);
  ExpectDesktopRestored();
}

TEST_F(RunDemoHeadless, TheCloseButtonAndAnInterruptEndTheShowWithZero) {
  EXPECT_EQ(Run([] {
              std::this_thread::sleep_for(500ms);
              ClickCloseButton();
            }),
            0);
  EXPECT_EQ(Run([] {
              std::this_thread::sleep_for(500ms);
              std::raise(SIGINT);  // SDL turns it into a quit request, which closes the window
            }),
            0);
  ExpectDesktopRestored();
}

TEST_F(RunDemoHeadless, TheToggleSignalRecreatesTheWindowAndTheShowStartsOver) {
  EXPECT_EQ(Run([] {
              std::this_thread::sleep_for(500ms);
              std::raise(SIGUSR1);  // windowed -> full screen, which this display refuses: a message
              while (g_modeSwitchMessages == 0) std::this_thread::sleep_for(10ms);
              std::this_thread::sleep_for(500ms);
              PressEscape();
            }),
            0);
  EXPECT_EQ(g_modeSwitchMessages, 1);  // the new window asked for full screen
  ExpectDesktopRestored();
}

// Where the main music is, in ms, from the sound layer's channel table (the show's one 44100 Hz
// stream); negative while it does not play.
double MainMusicMs() {
  std::lock_guard lock(Sound().publishLock);
  for (const auto& channel : Sound().slots) {
    if (channel && !channel->isModule && channel->source->Rate() == kSoundOutputRate &&
        channel->state == ChannelState::Playing)
      return static_cast<double>(ChannelPosition(*channel, AudibleFrame())) * 1000.0 / kSoundOutputRate;
  }
  return -1;
}

int ChannelsHeld() {
  std::lock_guard lock(Sound().publishLock);
  int held = 0;
  for (const auto& channel : Sound().slots) held += channel ? 1 : 0;
  return held;
}

// The sound is mixed offline by a clock of the test's own (InitializeDemo finds the layer open and
// leaves it so): in real time through loading, the creak, the first seconds of music and the last
// ones, twenty times as fast in between. The show must still come to its end by itself, holding
// no sound but the music once that plays.
TEST_F(RunDemoHeadless, TheShowPlaysFromTheCreakToItsEnd) {
  ASSERT_TRUE(SoundInitOffline());
  std::atomic<bool> over{false};
  std::atomic<int> channelsWithTheMusic{0};
  std::thread clock([&over, &channelsWithTheMusic] {
    constexpr std::uint32_t kTenMilliseconds = kSoundOutputRate / 100;
    auto next = std::chrono::steady_clock::now();
    while (!over) {
      const double music = MainMusicMs();
      const bool middle = music > 3000 && music < Sixteenths(864) - 3000;
      if (middle) channelsWithTheMusic = std::max(channelsWithTheMusic.load(), ChannelsHeld());
      SoundRenderOffline(nullptr, middle ? 20 * kTenMilliseconds : kTenMilliseconds);
      next += 10ms;
      std::this_thread::sleep_until(next);
    }
  });
  const int result = RunDemo(CurrentModuleInstance(), &dialog_, {});
  over = true;
  clock.join();
  EXPECT_EQ(result, 0);
  EXPECT_GT(MusicTime, Sixteenths(864));
  EXPECT_EQ(channelsWithTheMusic, 1);  // the loader tune and the creak were let go
}

TEST(LoadingScreen, VerticalSyncChoiceSetsTheSwapIntervalAndTheLastBarSpansTheScreen) {
  for (bool sync : {true, false}) {
    OffscreenGL gl(200, 150);
    ASSERT_TRUE(gl.Ok());
    gl.Window().Init.VerticalSync = sync;
    InitializeDemo(gl.Run());
    EXPECT_EQ(SDL_GL_GetSwapInterval(), sync ? 1 : 0);
    const auto pixels = gl.ReadPixels();
    for (int x = 0; x < gl.Width(); ++x) {
      EXPECT_EQ(gl.Pixel(pixels, x, 75).R, 255) << x;  // the middle fifth of the height
      EXPECT_EQ(gl.Pixel(pixels, x, 10).R, 0) << x;    // above the bar
    }
    ShutdownDemo();
  }
}

}  // namespace
