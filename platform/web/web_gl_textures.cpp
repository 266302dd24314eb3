// Texture objects, their parameters, the texture environment, uploads and copies from the
// framebuffer. OpenGL ES takes the texture names the layer hands out; the layer keeps what the
// environment needs to know of each (whether it has an image, whether it has alpha).
#include <GL/gl.h>

#include <cmath>

#include "platform/web/web_gl_internal.h"

namespace {

using web_gl::TheLayer;

bool Refused() {
  if (!TheLayer().InsideBegin) return false;
  web_gl::RecordError(GL_INVALID_OPERATION);
  return true;
}

web_gl::TextureObject& Bound() {
  web_gl::Layer& layer = TheLayer();
  return layer.Textures[layer.State.BoundTexture];
}

// Whether an internal format has alpha; -1 for one the layer does not take.
int FormatHasAlpha(GLint internalFormat) {
  switch (internalFormat) {
    case 3:
    case GL_RGB:
    case GL_RGB8: return 0;
    case 4:
    case GL_RGBA:
    case GL_RGBA8: return 1;
    default: return -1;
  }
}

void TexParameter(GLenum target, GLenum name, GLint value) {
  if (Refused()) return;
  if (target != GL_TEXTURE_2D) return web_gl::RecordError(GL_INVALID_ENUM);
  switch (name) {
    case GL_TEXTURE_MIN_FILTER:
    case GL_TEXTURE_MAG_FILTER: break;
    case GL_TEXTURE_WRAP_S:
    case GL_TEXTURE_WRAP_T:
      // OpenGL ES has no border to clamp towards; the edge is the nearest it has.
      if (value == GL_CLAMP) value = kGlesClampToEdge;
      break;
    default: return web_gl::RecordError(GL_INVALID_ENUM);
  }
  web_gl::Layer& layer = TheLayer();
  if (name == GL_TEXTURE_MIN_FILTER) Bound().MinFilter = static_cast<GLenum>(value);
  // The default texture exists only in the layer: OpenGL ES never draws with it.
  if (layer.State.BoundTexture == 0 || !layer.Started) return;
  web_gl::FlushBatch();
  web_gl::BindCurrentTexture();
  layer.Gles.TexParameteri(GL_TEXTURE_2D, name, value);
}

void TexEnv(GLenum target, GLenum name, GLint value) {
  if (Refused()) return;
  if (target != GL_TEXTURE_ENV || name != GL_TEXTURE_ENV_MODE) return web_gl::RecordError(GL_INVALID_ENUM);
  // Decal and blend are OpenGL 1.1 too, but the show does not use them and the layer does not draw them.
  if (value != GL_MODULATE && value != GL_REPLACE) return web_gl::RecordError(GL_INVALID_ENUM);
  TheLayer().State.TextureEnvMode = static_cast<GLenum>(value);
}

}  // namespace

extern "C" {

void glGenTextures(GLsizei count, GLuint* names) {
  if (Refused()) return;
  if (count < 0) return web_gl::RecordError(GL_INVALID_VALUE);
  web_gl::Layer& layer = TheLayer();
  if (!layer.Started) return;
  layer.Gles.GenTextures(count, names);
  for (GLsizei i = 0; i < count; ++i) layer.Textures[names[i]] = {};
}

void glDeleteTextures(GLsizei count, const GLuint* names) {
  if (Refused()) return;
  if (count < 0) return web_gl::RecordError(GL_INVALID_VALUE);
  web_gl::Layer& layer = TheLayer();
  web_gl::FlushBatch();
  for (GLsizei i = 0; i < count; ++i) {
    if (names[i] == 0) continue;
    layer.Textures.erase(names[i]);
    // A deleted texture that is bound leaves the default one bound, in every saved state too.
    if (layer.State.BoundTexture == names[i]) layer.State.BoundTexture = 0;
    for (web_gl::SavedAttribs& saved : layer.AttribStack)
      if (saved.State.BoundTexture == names[i]) saved.State.BoundTexture = 0;
    if (layer.Applied.Texture == names[i]) layer.Applied.Texture = 0;
  }
  if (layer.Started) layer.Gles.DeleteTextures(count, names);
}

void glBindTexture(GLenum target, GLuint name) {
  if (Refused()) return;
  if (target != GL_TEXTURE_2D) return web_gl::RecordError(GL_INVALID_ENUM);
  TheLayer().State.BoundTexture = name;
  TheLayer().Textures.try_emplace(name);
}

void glTexParameteri(GLenum target, GLenum name, GLint value) { TexParameter(target, name, value); }
void glTexParameterf(GLenum target, GLenum name, GLfloat value) {
  TexParameter(target, name, static_cast<GLint>(std::lround(value)));
}
void glTexEnvi(GLenum target, GLenum name, GLint value) { TexEnv(target, name, value); }
void glTexEnvf(GLenum target, GLenum name, GLfloat value) {
  TexEnv(target, name, static_cast<GLint>(std::lround(value)));
}

// The internal format must have the components of the data's format: OpenGL ES converts nothing.
void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const void* pixels) {
  if (Refused()) return;
  if (target != GL_TEXTURE_2D || type != GL_UNSIGNED_BYTE || (format != GL_RGB && format != GL_RGBA))
    return web_gl::RecordError(GL_INVALID_ENUM);
  const int hasAlpha = FormatHasAlpha(internalFormat);
  if (hasAlpha < 0 || level < 0 || width < 0 || height < 0 || border != 0) return web_gl::RecordError(GL_INVALID_VALUE);
  if ((hasAlpha == 1) != (format == GL_RGBA)) return web_gl::RecordError(GL_INVALID_OPERATION);
  web_gl::Layer& layer = TheLayer();
  // The default texture holds no image here (the show draws with textures it made).
  if (layer.State.BoundTexture == 0) return web_gl::RecordError(GL_INVALID_OPERATION);
  if (!layer.Started) return;
  web_gl::FlushBatch();
  web_gl::BindCurrentTexture();
  layer.Gles.PixelStorei(GL_UNPACK_ALIGNMENT, layer.UnpackAlignment);
  layer.Gles.TexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(format), width, height, 0, format, type, pixels);
  if (level == 0) {
    Bound().Defined = true;
    Bound().HasAlpha = hasAlpha == 1;
  }
}

void glCopyTexSubImage2D(GLenum target, GLint level, GLint xOffset, GLint yOffset, GLint x, GLint y, GLsizei width,
                         GLsizei height) {
  if (Refused()) return;
  if (target != GL_TEXTURE_2D) return web_gl::RecordError(GL_INVALID_ENUM);
  web_gl::Layer& layer = TheLayer();
  if (layer.State.BoundTexture == 0) return web_gl::RecordError(GL_INVALID_OPERATION);
  if (!layer.Started) return;
  web_gl::FlushBatch();
  web_gl::BindCurrentTexture();
  layer.Gles.CopyTexSubImage2D(GL_TEXTURE_2D, level, xOffset, yOffset, x, y, width, height);
}

}  // extern "C"
