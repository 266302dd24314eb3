/*
 * Defines OpenGL and GLU entry points itself, so code under test draws into a list of calls
 * instead of a context. A drawing call appends its name and arguments to that list, and tests read
 * it back through the recording_gl functions. Beside the list sits the little state that later
 * calls depend on: viewport, clear colour, unpack alignment, texture names, the pending error and
 * one failure a test can arm. All of it is plain globals without a lock, so calls and queries
 * belong on one thread, with Clear() between scenarios.
 */
#include "tests/support/recording_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <initializer_list>
#include <string>

namespace {

std::vector<GlCall> g_calls;
// Gates the call list and the copy of texture pixels only; state, errors and texture names keep
// moving while it is false.
bool g_recording = true;
// Starts at 1 because name 0 is OpenGL's default texture and is never generated.
GLuint g_nextTexture = 1;
// 4 is the alignment a fresh OpenGL context starts with.
GLint g_unpackAlignment = 4;
std::vector<unsigned char> g_texImage;
// State read back with glGet; it outlives Clear(), as a context's state outlives its calls.
GLint g_viewport[4] = {};
GLfloat g_clearColour[4] = {};
GLint g_maxTextureSize = 8192;
GLenum g_error = GL_NO_ERROR;
// Empty when no failure is armed; there is room for one at a time.
std::string g_failingCall;
GLenum g_failingError = GL_NO_ERROR;

// Arguments are widened to double, so a float keeps its float rounding: 0.1f is recorded as about
// 0.100000001, not as 0.1.
void Record(const char* name, std::initializer_list<double> args) {
  if (g_recording) g_calls.push_back({name, args});
}

// The first error stays until it is read, as in a context.
void SetError(GLenum error) {
  if (g_error == GL_NO_ERROR) g_error = error;
}

// True when the call was told to fail: it has set its error and does nothing more.
bool Fails(const char* name) {
  // Only the entry points that ask here can fail, glTexImage2D and glCopyTexSubImage2D; any other
  // armed name waits until it is replaced or cleared.
  if (g_failingCall != name) return false;
  // Disarmed on the first match, so a retry of the same call goes through.
  g_failingCall.clear();
  SetError(g_failingError);
  return true;
}

}  // namespace

namespace recording_gl {

// Zero or less plays a context that doesn't know the query: glGetIntegerv then raises
// GL_INVALID_ENUM, and glTexImage2D checks no size. The setting outlives Clear(), so a test that
// changes it has to put it back.
void SetMaxTextureSize(int size) { g_maxTextureSize = size; }
void FailNextCall(std::string_view name, unsigned error) {
  g_failingCall = name;
  g_failingError = error;
}
void RaiseError(unsigned error) { SetError(error); }

// Texture names restart at 1, so a name kept from before can be handed out again. The recording
// switch and the texture limit stay as they were.
void Clear() {
  g_calls.clear();
  g_error = GL_NO_ERROR;
  g_failingCall.clear();
  g_nextTexture = 1;
  g_unpackAlignment = 4;
  g_texImage.clear();
}
const std::vector<unsigned char>& LastTexImagePixels() { return g_texImage; }
void SetRecording(bool enabled) { g_recording = enabled; }
// The live list, not a copy: further recorded calls may move its elements, and Clear() empties it.
const std::vector<GlCall>& Calls() { return g_calls; }

std::vector<GlCall> CallsNamed(std::string_view name) {
  std::vector<GlCall> out;
  for (const GlCall& c : g_calls)
    if (c.Name == name) out.push_back(c);
  return out;
}

std::size_t Count(std::string_view name) { return CallsNamed(name).size(); }

// Returns the list's size when nothing matches. With glBegin, glVertex, glVertex, glEnd recorded,
// searching glVertex from 2 gives 2 and from 3 gives 4, meaning none; pass the last hit plus one
// to go on.
std::size_t Find(std::string_view name, std::size_t from) {
  for (std::size_t i = from; i < g_calls.size(); ++i)
    if (g_calls[i].Name == name) return i;
  return g_calls.size();
}

std::vector<std::string> Names() {
  std::vector<std::string> out;
  for (const GlCall& c : g_calls) out.push_back(c.Name);
  return out;
}

}  // namespace recording_gl

extern "C" {

void glBegin(GLenum mode) { Record("glBegin", {double(mode)}); }
void glEnd() { Record("glEnd", {}); }
// Variants of a call share one name without the type suffix, and the missing z is filled in as 0,
// so a test needn't know which variant drew.
void glVertex2f(GLfloat x, GLfloat y) { Record("glVertex", {x, y, 0}); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { Record("glVertex", {x, y, z}); }
void glVertex3d(GLdouble x, GLdouble y, GLdouble z) { Record("glVertex", {x, y, z}); }
void glTexCoord2i(GLint s, GLint t) { Record("glTexCoord", {double(s), double(t)}); }
void glTexCoord2f(GLfloat s, GLfloat t) { Record("glTexCoord", {s, t}); }
void glTexCoord2d(GLdouble s, GLdouble t) { Record("glTexCoord", {s, t}); }
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { Record("glColor", {r, g, b, a}); }
void glColor4d(GLdouble r, GLdouble g, GLdouble b, GLdouble a) { Record("glColor", {r, g, b, a}); }
void glClear(GLbitfield mask) { Record("glClear", {double(mask)}); }
void glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
  Record("glClearColor", {r, g, b, a});
  const GLfloat colour[4] = {r, g, b, a};
  std::copy(colour, colour + 4, g_clearColour);
}
void glClearDepth(GLclampd d) { Record("glClearDepth", {d}); }
void glFlush() { Record("glFlush", {}); }
void glFinish() { Record("glFinish", {}); }
void glBlendFunc(GLenum s, GLenum d) { Record("glBlendFunc", {double(s), double(d)}); }
void glEnable(GLenum cap) { Record("glEnable", {double(cap)}); }
void glDisable(GLenum cap) { Record("glDisable", {double(cap)}); }
void glScissor(GLint x, GLint y, GLsizei w, GLsizei h) {
  Record("glScissor", {double(x), double(y), double(w), double(h)});
}
void glPushAttrib(GLbitfield mask) { Record("glPushAttrib", {double(mask)}); }
void glPopAttrib() { Record("glPopAttrib", {}); }
void glShadeModel(GLenum mode) { Record("glShadeModel", {double(mode)}); }
void glHint(GLenum target, GLenum mode) { Record("glHint", {double(target), double(mode)}); }
void glTexParameterf(GLenum target, GLenum name, GLfloat v) {
  Record("glTexParameter", {double(target), double(name), v});
}
void glTexParameteri(GLenum target, GLenum name, GLint v) {
  Record("glTexParameter", {double(target), double(name), double(v)});
}
void glTexEnvf(GLenum target, GLenum name, GLfloat v) { Record("glTexEnv", {double(target), double(name), v}); }
void glTexEnvi(GLenum target, GLenum name, GLint v) { Record("glTexEnv", {double(target), double(name), double(v)}); }
void glGenTextures(GLsizei n, GLuint* names) {
  for (GLsizei i = 0; i < n; ++i) names[i] = g_nextTexture++;
  // The names are consecutive, so the count and the first one identify them all.
  Record("glGenTextures", {double(n), double(names[0])});
}
void glDeleteTextures(GLsizei n, const GLuint* names) { Record("glDeleteTextures", {double(n), double(names[0])}); }
void glBindTexture(GLenum target, GLuint name) { Record("glBindTexture", {double(target), double(name)}); }
void glTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border, GLenum format,
                  GLenum type, const void* pixels) {
  // Recorded before the checks, so a rejected upload still shows in the list.
  Record("glTexImage2D", {double(target), double(level), double(internal), double(w), double(h), double(border),
                          double(format), double(type)});
  if (Fails("glTexImage2D")) return;
  // A side equal to the limit passes. A rejected upload returns before the copy, leaving the
  // previous image's pixels in place.
  if (g_maxTextureSize > 0 && (w > g_maxTextureSize || h > g_maxTextureSize)) return SetError(GL_INVALID_VALUE);
  if (g_recording && pixels) {
    const std::size_t channels = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : 1;
    // Rounds a row up to the unpack alignment: 5 RGB pixels are 15 bytes, stored as 16 at
    // alignment 4 and as 15 at alignment 1. The padding is kept in the copy, so row y starts at y
    // times this value.
    const std::size_t row = (w * channels + g_unpackAlignment - 1) / g_unpackAlignment * g_unpackAlignment;
    const auto* bytes = static_cast<const unsigned char*>(pixels);
    g_texImage.assign(bytes, bytes + row * h);
  }
}
void glPixelStorei(GLenum name, GLint v) {
  if (name == GL_UNPACK_ALIGNMENT) g_unpackAlignment = v;
  Record("glPixelStorei", {double(name), double(v)});
}
void glMatrixMode(GLenum mode) { Record("glMatrixMode", {double(mode)}); }
void glLoadIdentity() { Record("glLoadIdentity", {}); }
void glPushMatrix() { Record("glPushMatrix", {}); }
void glPopMatrix() { Record("glPopMatrix", {}); }
void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
  Record("glOrtho", {l, r, b, t, n, f});
}
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { Record("glTranslate", {x, y, z}); }
void glTranslated(GLdouble x, GLdouble y, GLdouble z) { Record("glTranslate", {x, y, z}); }
void glRotatef(GLfloat a, GLfloat x, GLfloat y, GLfloat z) { Record("glRotate", {a, x, y, z}); }
void glRotated(GLdouble a, GLdouble x, GLdouble y, GLdouble z) { Record("glRotate", {a, x, y, z}); }
void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
  Record("glViewport", {double(x), double(y), double(w), double(h)});
  const GLint viewport[4] = {x, y, w, h};
  // Stored even while recording is off, so a later glGetIntegerv still returns the current
  // viewport.
  std::copy(viewport, viewport + 4, g_viewport);
}
// Only the state the show reads back: the viewport, the clear colour and the largest texture.
void glGetIntegerv(GLenum name, GLint* out) {
  if (name == GL_VIEWPORT) std::copy(g_viewport, g_viewport + 4, out);
  if (name != GL_MAX_TEXTURE_SIZE) return;
  if (g_maxTextureSize > 0) *out = g_maxTextureSize;
  else SetError(GL_INVALID_ENUM);
}
void glGetFloatv(GLenum name, GLfloat* out) {
  if (name == GL_COLOR_CLEAR_VALUE) std::copy(g_clearColour, g_clearColour + 4, out);
}
void glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei w,
                         GLsizei h) {
  Record("glCopyTexSubImage2D",
         {double(target), double(level), double(xoffset), double(yoffset), double(x), double(y), double(w), double(h)});
  // The result is not needed: no pixels are copied here, so failing means only that the error is
  // set.
  Fails("glCopyTexSubImage2D");
}
void glLineWidth(GLfloat w) { Record("glLineWidth", {w}); }
void glPointSize(GLfloat s) { Record("glPointSize", {s}); }
GLenum glGetError() {
  const GLenum error = g_error;
  // Reading clears the error, so a loop that drains errors ends on its second read.
  g_error = GL_NO_ERROR;
  return error;
}
// The oldest OpenGL the show runs on.
const GLubyte* glGetString(GLenum name) {
  return reinterpret_cast<const GLubyte*>(name == GL_VERSION ? "1.1 recording" : "");
}
// The destination is left untouched, so the caller finds whatever its buffer held before.
void glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void*) {
  Record("glReadPixels", {double(x), double(y), double(w), double(h), double(format), double(type)});
}

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
  Record("gluPerspective", {fovy, aspect, zNear, zFar});
}

}  // extern "C"
