// Makes a copy of trov-capture draw through the fixed-function layer: linked into it on the null
// platform, it makes an OpenGL ES context current on Mesa before main runs and starts the layer
// on it, so the show's OpenGL 1.1 calls go through the layer instead of Mesa's OpenGL.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/web/web_gl.h"
#include "platform/web/web_gles_functions.h"
#include "tests/web/egl_context.h"

namespace {

// The largest picture a capture can ask for; the show draws into the bottom-left corner.
constexpr int kSurface = 2048;

struct LayerOnMesa {
  LayerOnMesa() : Context(EglContext::Api::Gles2, kSurface, kSurface) {
    GlesFunctions gles{};
    std::string failure = Context.Failure();
    if (const char* missing = LoadGlesFunctions(&gles, EglContext::Lookup); failure.empty() && missing)
      failure = std::string("no ") + missing;
    if (failure.empty()) failure = StartFixedFunctionLayer(gles, kSurface, kSurface);
    if (!failure.empty()) {
      std::fprintf(stderr, "trov-capture-layer: %s\n", failure.c_str());
      std::exit(1);
    }
  }
  EglContext Context;
};

LayerOnMesa g_layerOnMesa;

}  // namespace
