#include "tests/support/offscreen_gl.h"

#include <GL/gl.h>
#include <png.h>

#include <algorithm>

#include "show/window_procedure.h"

namespace {

LaunchSettings Windowed(int width, int height) {
  LaunchSettings settings;
  settings.Width = width;
  settings.Height = height;
  settings.BitsPerPixel = 32;
  settings.Windowed = true;
  return settings;
}

}  // namespace

OffscreenGL::OffscreenGL(int width, int height)
    : width_(width),
      height_(height),
      settings_(Windowed(width, height)),
      run_(CurrentModuleInstance(), &settings_, {}) {
  // A class of its own, so the show's "OpenGL" stays free for the tests that run the whole show.
  run_.AppInfo.ClassName = "OffscreenTest";
  RegisterDemoWindowClass(&run_.AppInfo);
  ok_ = CreateGLWindow(&run_.Window);
}

OffscreenGL::~OffscreenGL() {
  if (ok_) DestroyGLWindow(&run_.Window);
  UnregisterWindowClass(run_.AppInfo.ClassName, run_.AppInfo.Instance);
}

std::vector<Rgba> OffscreenGL::ReadPixels() const {
  std::vector<Rgba> bottomUp(static_cast<std::size_t>(width_) * height_);
  glFinish();
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<Rgba> topDown(bottomUp.size());
  for (int y = 0; y < height_; ++y)
    std::copy_n(bottomUp.begin() + (height_ - 1 - y) * width_, width_, topDown.begin() + y * width_);
  return topDown;
}

bool OffscreenGL::SavePng(const std::string& path) const {
  std::vector<Rgba> pixels = ReadPixels();
  for (Rgba& p : pixels) p.A = 255;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width_;
  image.height = height_;
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), width_ * 4, nullptr) != 0;
}

// Mesa's driver leaves a few KB behind when it is unloaded at exit; the processes that load it
// leave leak checking to the tests that do not.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
