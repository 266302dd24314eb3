/*
 * Keeps at most one WebGL context for the page in a file-wide handle, where 0 means none. Opening
 * closes the previous context first, then creates one and makes it current, because loading the
 * OpenGL ES functions and starting the drawing layer both work on the current context. A failure
 * on the way goes through the same close function, so the caller gets either a running layer or a
 * message and no context.
 */
#include "platform/web/web_canvas.h"

#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include "platform/web/web_gl.h"
#include "platform/web/web_gles_functions.h"

namespace {

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE g_context = 0;

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE CreateContext(const char* selector, int majorVersion) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  // The show blends with the picture's alpha but never shows it: the layer makes it opaque before
  // the page composites the canvas. Lines and edges stay aliased, as on the desktop.
  attributes.alpha = EM_TRUE;
  attributes.depth = EM_TRUE;
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_TRUE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  attributes.majorVersion = majorVersion;
  return emscripten_webgl_create_context(selector, &attributes);
}

void* Lookup(const char* name) { return emscripten_webgl_get_proc_address(name); }

}  // namespace

std::string OpenCanvasContext(const char* selector, int width, int height) {
  CloseCanvasContext();
  if (emscripten_set_canvas_element_size(selector, width, height) != EMSCRIPTEN_RESULT_SUCCESS)
    return "the page has no canvas for the show";
  g_context = CreateContext(selector, 2);
  if (g_context <= 0) g_context = CreateContext(selector, 1);
  if (g_context <= 0) {
    // A failed creation can leave a negative code here; 0 keeps CloseCanvasContext from taking it
    // for a context.
    g_context = 0;
    return "this browser gives the page no WebGL";
  }
  emscripten_webgl_make_context_current(g_context);
  GlesFunctions gles{};
  std::string failure;
  if (const char* missing = LoadGlesFunctions(&gles, Lookup)) failure = std::string("WebGL has no ") + missing;
  if (failure.empty()) failure = StartFixedFunctionLayer(gles, width, height);
  // The layer has not started when this runs, so its stop returns at once and only the context is
  // destroyed.
  if (!failure.empty()) CloseCanvasContext();
  return failure;
}

void CloseCanvasContext() {
  if (g_context == 0) return;
  StopFixedFunctionLayer();
  emscripten_webgl_make_context_current(0);
  emscripten_webgl_destroy_context(g_context);
  g_context = 0;
}

void PresentCanvasFrame() { FinishFixedFunctionFrame(); }
