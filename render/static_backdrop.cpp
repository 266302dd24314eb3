/*
 * Holds one picture in a texture, together with the backdrop, viewport and clear colour it was
 * made under. A frame first tries RestoreBackdrop; when that fails, the scene clears and draws,
 * and KeepBackdrop replaces the copy and its key. ForgetBackdrop must run when the GL context is
 * lost, or a dead texture name would be used again.
 */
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

void MakeRoom(GLint width, GLint height) {
  if (g_texture == 0) glGenTextures(1, &g_texture);
  glBindTexture(GL_TEXTURE_2D, g_texture);
  // Storage that is large enough is reused, and a smaller picture just fills its lower left
  // corner.
  if (width <= g_textureWidth && height <= g_textureHeight) return;
  const bool anySize = AnyTextureSize();
  // Neither side shrinks when the other grows: a 1024 x 512 texture asked to hold 800 x 600
  // becomes 1024 x 1024 with power-of-two sizes.
  g_textureWidth = std::max(g_textureWidth, TextureSize(width, anySize));
  g_textureHeight = std::max(g_textureHeight, TextureSize(height, anySize));
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g_textureWidth, g_textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps, and without them the texture would count as
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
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
  if (which == Backdrop::Changing) return;
  const KeptFrame now = Current(which);
  // Saves the caller's texture binding, which MakeRoom changes.
  glPushAttrib(GL_TEXTURE_BIT);
  MakeRoom(now.Viewport[2], now.Viewport[3]);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, now.Viewport[0], now.Viewport[1], now.Viewport[2], now.Viewport[3]);
  glPopAttrib();
  g_kept = now;
}

void ForgetBackdrop() {
  g_texture = 0;
  g_textureWidth = g_textureHeight = 0;
  // The default key is Changing, which no restore accepts, so the next frame has to draw.
  g_kept = {};
}
