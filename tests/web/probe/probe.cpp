// The site's program until the page can drive the show itself: it draws through the web backend's
// OpenGL layer what the show draws most of (a title picture, the greetings written in layered
// trembling lines with rays of dots, a flat-shaded figure turning in perspective) and plays a
// tone through the Web Audio output. The page drives it through the calls the show will answer:
// start, one frame at a time, keys, stop.
#include <GL/gl.h>
#include <GL/glu.h>
#include <emscripten.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/stroke_animation.h"
#include "platform/audio_output.h"
#include "platform/resources.h"
#include "platform/web/web_canvas.h"
#include "render/music_time.h"
#include "render/overlay.h"
#include "render/stroke_renderer.h"
#include "render/vector_math.h"
#include "scenes/text_layers.h"

namespace {

constexpr std::uint32_t kFrameRate = 44100;
constexpr std::uint32_t kBufferFrames = 1024;
constexpr double kToneHz = 440;

bool g_running = false;
bool g_heavy = false;  // every frame the whole text: the benchmark's case
int g_width = 0, g_height = 0;
long long g_frame = 0;
double g_lastMs = -1;
GLuint g_title = 0;
PunktRita g_greetings;
double g_tonePhase = 0;

// clang-format off
EM_JS(void, ReportToPage, (const char* text), {
  const report = Module["trovError"];
  if (report) report(UTF8ToString(text));
});

EM_JS(int, HeavyCaseAsked, (), {
  return new URLSearchParams(location.search).has("heavy") ? 1 : 0;
});
// clang-format on

// A quiet sine, its phase carried from buffer to buffer.
void FillTone(void*, std::uint8_t* buffer, int bytes) {
  auto* samples = reinterpret_cast<std::int16_t*>(buffer);
  const int frames = bytes / 4;
  for (int i = 0; i < frames; ++i) {
    const auto value = static_cast<std::int16_t>(3000 * std::sin(g_tonePhase));
    samples[2 * i] = samples[2 * i + 1] = value;
    g_tonePhase = std::fmod(g_tonePhase + 2 * std::numbers::pi * kToneHz / kFrameRate, 2 * std::numbers::pi);
  }
}

GLuint LoadPicture(const char* name) {
  const auto bytes = FindDataResource(name);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) throw std::runtime_error(image.message);
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // Bottom row first, as OpenGL has textures.
  const auto stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), -stride, nullptr)) throw std::runtime_error(image.message);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height), 0,
               GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return texture;
}

void Stop() {
  CloseAudioOutput();
  if (g_title != 0) glDeleteTextures(1, &g_title);
  g_title = 0;
  g_greetings = PunktRita{};
  CloseCanvasContext();
  g_running = false;
}

void DrawFrame(double timeStep) {
  glViewport(0, 0, g_width, g_height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<double>(g_width) / g_height, 1.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0, 0.22f, 0.38f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // The title, faded with the frame count.
  glEnable(GL_TEXTURE_2D);
  BeginOverlay2D();
  glTranslatef(0, 0, -51);
  glColor4f(1, 1, 1, static_cast<float>(0.6 + 0.4 * std::sin(g_frame * 0.05)));
  DrawTexturedQuad(g_title, 0, 600, 0, 800);
  EndOverlay2D();
  glDisable(GL_TEXTURE_2D);

  // A flat-shaded figure turning, and a ring of dots around it.
  glLoadIdentity();
  glTranslatef(2.2f, 1.2f, -8);
  glRotatef(static_cast<float>(g_frame * 2), 0.7f, 0.5f, 1);
  glBegin(GL_TRIANGLE_FAN);
  for (int i = 0; i < 7; ++i) {
    const double a = i * 2 * std::numbers::pi / 6;
    glColor4f(static_cast<float>(i % 2), 0.5f, static_cast<float>(1 - i % 2), 0.8f);
    glVertex3d(std::cos(a), std::sin(a), 0);
  }
  glEnd();
  glPointSize(2);
  glBegin(GL_POINTS);
  glColor4f(1, 1, 0.5f, 1);
  for (int i = 0; i < 36; ++i) glVertex3d(1.4 * std::cos(i * 0.1745), 1.4 * std::sin(i * 0.1745), 0);
  glEnd();

  // The greetings, written further with every frame.
  const auto frame =
      static_cast<std::int32_t>(g_heavy ? g_greetings.LastFrame : (g_frame * 4) % (g_greetings.LastFrame + 1));
  glLoadIdentity();
  glTranslatef(0, 0, -5);
  for (const TextLayer& layer : kTextLayers) {
    glLineWidth(layer.Width);
    DrawStrokeAnimation(g_greetings, frame, 10000000, 4.0, StrokeColour{1, 1, 1, layer.Alpha}, 1.75, 5.0,
                        layer.PassesTimeStep ? timeStep : 0, layer.DrawRays);
  }
}

}  // namespace

extern "C" {

// Opens the canvas at `width` by `height` and the sound; 0 (with the reason told to the page)
// when it cannot start. Full screen is the page's to make.
EMSCRIPTEN_KEEPALIVE int TrovWebStart(int width, int height, int /*fullscreen*/) {
  if (g_running) Stop();
  const std::string failure = OpenCanvasContext("#canvas", width, height);
  if (!failure.empty()) {
    ReportToPage(failure.c_str());
    return 0;
  }
  g_width = width;
  g_height = height;
  g_heavy = HeavyCaseAsked() != 0;
  try {
    g_title = LoadPicture("PNG_OBLUR");
    LoadStrokeAnimation(g_greetings, "ANIM_GREETINGS");
  } catch (const std::exception& e) {
    Stop();
    ReportToPage(e.what());
    return 0;
  }
  if (OpenAudioOutput(kFrameRate, kBufferFrames, FillTone)) std::puts("probe: a tone on Web Audio");
  else std::fputs("probe: no sound device; playing silently\n", stderr);
  g_frame = 0;
  g_lastMs = -1;
  g_running = true;
  return 1;
}

// Draws the next frame at `nowMs` (the page's clock); 0 once the program has ended.
EMSCRIPTEN_KEEPALIVE int TrovWebFrame(double nowMs) {
  if (!g_running) return 0;
  const double timeStep = g_lastMs < 0 ? 0 : nowMs - g_lastMs;
  g_lastMs = nowMs;
  MusicTime = nowMs;
  UpdateStrokeWobble();
  DrawFrame(timeStep);
  PresentCanvasFrame();
  ++g_frame;
  return 1;
}

// A key went down (`down` 1) or up, by its virtual-key code: Escape ends the program.
EMSCRIPTEN_KEEPALIVE void TrovWebKey(int key, int down) {
  if (key == 27 && down && g_running) Stop();
}

// The page ends the program (full screen left, the page closing).
EMSCRIPTEN_KEEPALIVE void TrovWebStop() {
  if (g_running) Stop();
}

}  // extern "C"
