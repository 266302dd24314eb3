#pragma once
// An OpenGL context on Mesa through EGL without a window: a pbuffer of a given size on the
// surfaceless platform, made current on construction. Desktop OpenGL (a compatibility context,
// for the reference pictures) or OpenGL ES 2 (what the fixed-function layer draws with).
#include <string>

class EglContext {
 public:
  enum class Api { DesktopGl, Gles2 };

  EglContext(Api api, int width, int height);
  ~EglContext();
  EglContext(const EglContext&) = delete;
  EglContext& operator=(const EglContext&) = delete;

  // Empty when the context is current; else what failed.
  const std::string& Failure() const { return failure_; }
  // An entry point of the context's API by name.
  static void* Lookup(const char* name);

 private:
  void* display_ = nullptr;
  void* surface_ = nullptr;
  void* context_ = nullptr;
  std::string failure_;
};
