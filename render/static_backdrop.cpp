#include "render/static_backdrop.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

// Everything the kept picture depends on besides what the scene draws.
struct KeptFrame {
  Backdrop Which = Backdrop::Changing;
  GLint Viewport[4] = {};
  GLfloat ClearColour[4] = {};

  bool operator==(const KeptFrame&) const = default;
};

GLuint g_texture = 0;
GLsizei g_textureWidth = 0, g_textureHeight = 0;
KeptFrame g_kept;
bool g_refused = false;  // the driver could not keep a copy in this context

KeptFrame Current(Backdrop which) {
  KeptFrame frame;
  frame.Which = which;
  glGetIntegerv(GL_VIEWPORT, frame.Viewport);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, frame.ClearColour);
  return frame;
}

// GL 2.0 takes any texture size; before it a power of two, where texel k sits at exactly
// (k + 0.5) / size. Either way a pixel centre lands well inside its own texel.
bool AnyTextureSize() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version != nullptr && version[0] >= '2' && version[0] <= '9';
}

GLsizei TextureSize(GLint pixels, bool anySize) {
  if (anySize) return pixels;
  GLsizei size = 1;
  while (size < pixels) size *= 2;
  return size;
}

// The driver's largest texture side; 0 when it does not say, which leaves it to the copy's error.
GLint MaxTextureSize() {
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return size;
}

// What came before (and a driver's complaint at the size query) is not the copy's doing. Bounded,
// for a context that reports errors forever.
void DiscardErrors() {
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

// Binds a texture that holds width x height, made larger when it is too small. False when the
// driver cannot make one that large: nothing is kept then.
bool MakeRoom(GLint width, GLint height) {
  if (g_texture == 0) glGenTextures(1, &g_texture);
  glBindTexture(GL_TEXTURE_2D, g_texture);
  if (width <= g_textureWidth && height <= g_textureHeight) return true;
  const bool anySize = AnyTextureSize();
  const GLsizei textureWidth = std::max(g_textureWidth, TextureSize(width, anySize));
  const GLsizei textureHeight = std::max(g_textureHeight, TextureSize(height, anySize));
  const GLint maxSize = MaxTextureSize();
  DiscardErrors();
  if (maxSize > 0 && std::max(textureWidth, textureHeight) > maxSize) return false;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, textureWidth, textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  if (glGetError() != GL_NO_ERROR) return false;  // the texture keeps the room it had
  g_textureWidth = textureWidth;
  g_textureHeight = textureHeight;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

// One texel per pixel, replacing what is there.
void DrawCopy(GLint width, GLint height) {
  glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
  glDisable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, g_texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, width, 0, height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // The used share of the texture: 800 pixels in 1024 texels give s = 0.78125.
  const float s = w / static_cast<float>(g_textureWidth), t = h / static_cast<float>(g_textureHeight);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(0, 0);
  glTexCoord2f(s, 0);
  glVertex2f(w, 0);
  glTexCoord2f(s, t);
  glVertex2f(w, h);
  glTexCoord2f(0, t);
  glVertex2f(0, h);
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  // The matrix mode is not among the pushed attributes, so it is set by hand.
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

}  // namespace

bool RestoreBackdrop(Backdrop which) {
  if (which == Backdrop::Changing || which != g_kept.Which) return false;
  const KeptFrame now = Current(which);
  if (!(now == g_kept)) return false;
  DrawCopy(now.Viewport[2], now.Viewport[3]);
  glClear(GL_DEPTH_BUFFER_BIT);
  return true;
}

void KeepBackdrop(Backdrop which) {
  if (which == Backdrop::Changing || g_refused) return;
  const KeptFrame now = Current(which);
  glPushAttrib(GL_TEXTURE_BIT);
  bool kept = MakeRoom(now.Viewport[2], now.Viewport[3]);
  if (kept) {
    DiscardErrors();
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, now.Viewport[0], now.Viewport[1], now.Viewport[2], now.Viewport[3]);
    kept = glGetError() == GL_NO_ERROR;
  }
  glPopAttrib();
  // A driver that cannot keep the picture is not asked again while its context lasts: the scene
  // draws its backdrop every frame, as it would without a copy.
  g_kept = kept ? now : KeptFrame{};
  g_refused = !kept;
}

void ForgetBackdrop() {
  g_texture = 0;
  g_refused = false;
  g_textureWidth = g_textureHeight = 0;
  g_kept = {};
}
