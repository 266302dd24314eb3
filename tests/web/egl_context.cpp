/*
 * Opens an EGL display, picks a configuration, then creates a surface and a context and makes them
 * current. The constructor doesn't throw: it records what failed in failure_, so callers must
 * check Failure() before drawing. The handles kept on the way tell the destructor how much there
 * is to undo.
 */
#include "tests/web/egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

EglContext::EglContext(Api api, int width, int height) {
  const auto platformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (platformDisplay == nullptr) {
    failure_ = "EGL has no eglGetPlatformDisplayEXT";
    return;
  }
  EGLDisplay display = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
    failure_ = "no EGL display on the surfaceless platform";
    return;
  }
  // Stored only after initialisation succeeds, so the destructor terminates the display even when
  // a later step fails and does nothing when none was opened.
  display_ = display;
  const bool gles = api == Api::Gles2;
  // Selects which API eglCreateContext makes a context for; it must agree with the renderable type
  // asked for below.
  eglBindAPI(gles ? EGL_OPENGL_ES_API : EGL_OPENGL_API);
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RENDERABLE_TYPE,
                                     gles ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_ALPHA_SIZE,
                                     8,
                                     EGL_DEPTH_SIZE,
                                     24,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs == 0) {
    failure_ = "no EGL configuration with 8-bit RGBA and a pbuffer";
    return;
  }
  const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  surface_ = eglCreatePbufferSurface(display, config, surfaceAttributes);
  // Without this version, EGL would default to an OpenGL ES 1 context.
  const EGLint gles2[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, gles ? gles2 : nullptr);
  if (surface_ == EGL_NO_SURFACE || context_ == EGL_NO_CONTEXT ||
      !eglMakeCurrent(display, surface_, surface_, context_))
    failure_ = "cannot make an EGL context current";
}

EglContext::~EglContext() {
  if (display_ == nullptr) return;
  // Released first, because EGL puts off destroying a context or surface that is still current.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
  if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
  eglTerminate(display_);
}

void* EglContext::Lookup(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }
