#include "tests/support/offscreen_gl.h"

#include <GL/gl.h>
#include <png.h>

#include <algorithm>

#include "show/window_procedure.h"

OffscreenGL::OffscreenGL(int width, int height) : width_(width), height_(height) {
  appInfo_ = {CurrentModuleInstance(), "OffscreenTest"};
  RegisterDemoWindowClass(&appInfo_);
  window_.KeyTable = &keys_;
  window_.Init = {&appInfo_, "test", width, height, 32, false, 0, false};
  ok_ = CreateGLWindow(&window_);
}

OffscreenGL::~OffscreenGL() {
  if (ok_) DestroyGLWindow(&window_);
  UnregisterWindowClass(appInfo_.ClassName, appInfo_.Instance);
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
