// The state calls: capabilities, blending, shading, sizes, the viewport and scissor box, the
// attribute stack, clearing, queries, read-back and the flushes.
#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/web/web_gl_internal.h"

namespace {

using web_gl::AttribState;
using web_gl::TheLayer;

// State calls are errors between glBegin and glEnd.
bool Refused() {
  // Callers return at once on true, so a call made inside a begin and end pair leaves the state as
  // it was, with only the error recorded.
  if (!TheLayer().InsideBegin) return false;
  web_gl::RecordError(GL_INVALID_OPERATION);
  return true;
}

// The pointer leads into the live state, so writing through it changes the setting in place; null
// means the layer has no such switch.
bool* Capability(GLenum capability) {
  AttribState& state = TheLayer().State;
  switch (capability) {
    case GL_BLEND: return &state.Blend;
    case GL_TEXTURE_2D: return &state.Texture2D;
    case GL_SCISSOR_TEST: return &state.ScissorTest;
    default: return nullptr;
  }
}

void SetCapability(GLenum capability, bool on) {
  if (Refused()) return;
  bool* flag = Capability(capability);
  // A capability the layer does not draw is refused rather than ignored, so the show cannot
  // come to rely on one unseen.
  if (flag == nullptr) return web_gl::RecordError(GL_INVALID_ENUM);
  *flag = on;
}

// Copies the groups `mask` names from `from` to `to`.
void CopyGroups(GLbitfield mask, const AttribState& from, AttribState& to) {
  // Only the fields of the named groups are written; the rest of `to` keeps its present values.
  if (mask & GL_CURRENT_BIT) {
    to.CurrentColour = from.CurrentColour;
    to.TexCoord = from.TexCoord;
  }
  // The on/off switches belong to two groups each, so either bit restores them. A mask of
  // GL_ENABLE_BIT alone brings back Blend, Texture2D and ScissorTest but leaves the blend factors,
  // the bound texture and the scissor box as they are.
  if (mask & (GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT)) to.Blend = from.Blend;
  if (mask & GL_COLOR_BUFFER_BIT) {
    to.BlendSource = from.BlendSource;
    to.BlendDestination = from.BlendDestination;
    to.ClearColour = from.ClearColour;
  }
  if (mask & GL_DEPTH_BUFFER_BIT) to.ClearDepth = from.ClearDepth;
  if (mask & (GL_ENABLE_BIT | GL_TEXTURE_BIT)) to.Texture2D = from.Texture2D;
  if (mask & GL_TEXTURE_BIT) {
    to.BoundTexture = from.BoundTexture;
    to.TextureEnvMode = from.TextureEnvMode;
  }
  if (mask & (GL_ENABLE_BIT | GL_SCISSOR_BIT)) to.ScissorTest = from.ScissorTest;
  if (mask & GL_SCISSOR_BIT) to.ScissorBox = from.ScissorBox;
  if (mask & GL_VIEWPORT_BIT) to.Viewport = from.Viewport;
  if (mask & GL_LINE_BIT) to.LineWidth = from.LineWidth;
  if (mask & GL_POINT_BIT) to.PointSize = from.PointSize;
  if (mask & GL_LIGHTING_BIT) to.ShadeModel = from.ShadeModel;
  if (mask & GL_HINT_BIT) to.PerspectiveHint = from.PerspectiveHint;
}

// One list serves both sides of the blend; glBlendFunc itself turns away the factor that fits only
// the source.
bool BlendFactor(GLenum factor) {
  switch (factor) {
    case GL_ZERO:
    case GL_ONE:
    case GL_SRC_COLOR:
    case GL_ONE_MINUS_SRC_COLOR:
    case GL_DST_COLOR:
    case GL_ONE_MINUS_DST_COLOR:
    case GL_SRC_ALPHA:
    case GL_ONE_MINUS_SRC_ALPHA:
    case GL_DST_ALPHA:
    case GL_ONE_MINUS_DST_ALPHA:
    case GL_SRC_ALPHA_SATURATE: return true;
    default: return false;
  }
}

}  // namespace

extern "C" {

void glEnable(GLenum capability) { SetCapability(capability, true); }
void glDisable(GLenum capability) { SetCapability(capability, false); }

void glBlendFunc(GLenum source, GLenum destination) {
  if (Refused()) return;
  // Saturation is a source factor only.
  if (!BlendFactor(source) || !BlendFactor(destination) || destination == GL_SRC_ALPHA_SATURATE)
    return web_gl::RecordError(GL_INVALID_ENUM);
  // Both factors have passed the check before either is stored, so a refused call never leaves
  // half of a new pair behind.
  TheLayer().State.BlendSource = source;
  TheLayer().State.BlendDestination = destination;
}

void glShadeModel(GLenum mode) {
  if (Refused()) return;
  if (mode != GL_FLAT && mode != GL_SMOOTH) return web_gl::RecordError(GL_INVALID_ENUM);
  TheLayer().State.ShadeModel = mode;
}

// Hints leave the picture to the implementation: this one interpolates with perspective always.
void glHint(GLenum target, GLenum mode) {
  if (Refused()) return;
  if (mode != GL_FASTEST && mode != GL_NICEST && mode != GL_DONT_CARE) return web_gl::RecordError(GL_INVALID_ENUM);
  // Hints for other targets get the same check of their mode, but nothing is stored for them.
  if (target == GL_PERSPECTIVE_CORRECTION_HINT) TheLayer().State.PerspectiveHint = mode;
}

void glLineWidth(GLfloat width) {
  if (Refused()) return;
  if (width <= 0) return web_gl::RecordError(GL_INVALID_VALUE);
  TheLayer().State.LineWidth = width;
}

void glPointSize(GLfloat size) {
  if (Refused()) return;
  if (size <= 0) return web_gl::RecordError(GL_INVALID_VALUE);
  TheLayer().State.PointSize = size;
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (Refused()) return;
  // Only the sizes are checked: the corner may be negative, and a width or height of zero is
  // accepted.
  if (width < 0 || height < 0) return web_gl::RecordError(GL_INVALID_VALUE);
  TheLayer().State.Viewport = {x, y, width, height};
}

void glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (Refused()) return;
  if (width < 0 || height < 0) return web_gl::RecordError(GL_INVALID_VALUE);
  TheLayer().State.ScissorBox = {x, y, width, height};
}

void glPushAttrib(GLbitfield mask) {
  if (Refused()) return;
  web_gl::Layer& layer = TheLayer();
  // The depth is tested before the push, so an overflowing call leaves the stack unchanged and the
  // next pop still matches the last push that succeeded.
  if (layer.AttribStack.size() == web_gl::kAttribStackDepth) return web_gl::RecordError(GL_STACK_OVERFLOW);
  // The whole state is saved whatever the mask says; the mask travels with it and is applied only
  // when glPopAttrib copies the groups back.
  layer.AttribStack.push_back({mask, layer.State});
}

void glPopAttrib() {
  if (Refused()) return;
  web_gl::Layer& layer = TheLayer();
  if (layer.AttribStack.empty()) return web_gl::RecordError(GL_STACK_UNDERFLOW);
  // This must be a copy, since pop_back destroys the entry that a reference would point to.
  const web_gl::SavedAttribs saved = layer.AttribStack.back();
  layer.AttribStack.pop_back();
  CopyGroups(saved.Mask, saved.State, layer.State);
}

void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
  if (Refused()) return;
  TheLayer().State.ClearColour = {std::clamp(red, 0.0f, 1.0f), std::clamp(green, 0.0f, 1.0f),
                                  std::clamp(blue, 0.0f, 1.0f), std::clamp(alpha, 0.0f, 1.0f)};
}

void glClearDepth(GLclampd depth) {
  if (Refused()) return;
  // The clamp is done in double precision before narrowing, so the stored float also lies between
  // 0 and 1.
  TheLayer().State.ClearDepth = static_cast<float>(std::clamp(depth, 0.0, 1.0));
}

// Clears within the scissor box when the scissor test is on, as OpenGL does.
void glClear(GLbitfield mask) {
  if (Refused()) return;
  // One unknown bit refuses the whole call, before the batch is flushed or any buffer is cleared.
  if (mask & ~(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ACCUM_BUFFER_BIT))
    return web_gl::RecordError(GL_INVALID_VALUE);
  web_gl::Layer& layer = TheLayer();
  // Drawing issued before the clear has to reach the framebuffer first, or it would appear on top
  // of the cleared picture.
  web_gl::FlushBatch();
  if (!layer.Started) return;
  // glEnable and glScissor change only the layer's own record, so the scissor settings have to be
  // handed to OpenGL ES before it clears.
  web_gl::Apply(web_gl::CurrentDrawState());
  const web_gl::Colour& colour = layer.State.ClearColour;
  layer.Gles.ClearColor(colour[0], colour[1], colour[2], colour[3]);
  layer.Gles.ClearDepthf(layer.State.ClearDepth);
  // There is no accumulation buffer to clear.
  layer.Gles.Clear(mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
}

void glGetIntegerv(GLenum name, GLint* values) {
  if (Refused()) return;
  // The answers come from the layer's record, not from OpenGL ES. The viewport and scissor box
  // each need room for four values; an unknown name leaves `values` untouched.
  const AttribState& state = TheLayer().State;
  switch (name) {
    case GL_VIEWPORT: std::copy(state.Viewport.begin(), state.Viewport.end(), values); break;
    case GL_SCISSOR_BOX: std::copy(state.ScissorBox.begin(), state.ScissorBox.end(), values); break;
    case GL_TEXTURE_BINDING_2D: values[0] = static_cast<GLint>(state.BoundTexture); break;
    default: web_gl::RecordError(GL_INVALID_ENUM);
  }
}

void glGetFloatv(GLenum name, GLfloat* values) {
  if (Refused()) return;
  const AttribState& state = TheLayer().State;
  switch (name) {
    case GL_COLOR_CLEAR_VALUE: std::copy(state.ClearColour.begin(), state.ClearColour.end(), values); break;
    case GL_CURRENT_COLOR: std::copy(state.CurrentColour.begin(), state.CurrentColour.end(), values); break;
    case GL_LINE_WIDTH: values[0] = state.LineWidth; break;
    case GL_POINT_SIZE: values[0] = state.PointSize; break;
    default: web_gl::RecordError(GL_INVALID_ENUM);
  }
}

// The layer is OpenGL 1.1 to its callers; the renderer is the one it draws with.
const GLubyte* glGetString(GLenum name) {
  web_gl::Layer& layer = TheLayer();
  const char* text = nullptr;
  switch (name) {
    case GL_VERSION: text = "1.1 (on OpenGL ES 2)"; break;
    case GL_VENDOR:
    case GL_RENDERER:
      // Before the layer has started there is no renderer to ask, so the result is null, as it is
      // for an unknown name.
      if (layer.Started) return layer.Gles.GetString(name);
      break;
    case GL_EXTENSIONS: text = ""; break;
    default: web_gl::RecordError(GL_INVALID_ENUM);
  }
  return reinterpret_cast<const GLubyte*>(text);
}

GLenum glGetError() {
  web_gl::Layer& layer = TheLayer();
  // The layer's own error is reported first and cleared. OpenGL ES is asked only when the layer
  // has none, so with one pending on each side, the first call returns the layer's and the second
  // the other.
  const GLenum error = layer.Error;
  layer.Error = GL_NO_ERROR;
  if (error == GL_NO_ERROR && layer.Started) return layer.Gles.GetError();
  return error;
}

void glFlush() {
  if (Refused()) return;
  // The batch goes first so that the flush below covers drawing the layer was still holding.
  web_gl::FlushBatch();
  if (TheLayer().Started) TheLayer().Gles.Flush();
}

void glFinish() {
  if (Refused()) return;
  web_gl::FlushBatch();
  if (TheLayer().Started) TheLayer().Gles.Finish();
}

void glPixelStorei(GLenum name, GLint value) {
  if (Refused()) return;
  if (value != 1 && value != 2 && value != 4 && value != 8) return web_gl::RecordError(GL_INVALID_VALUE);
  web_gl::Layer& layer = TheLayer();
  // The alignments are only remembered here: glTexImage2D passes the unpack value on just before
  // an upload, and glReadPixels uses the pack value when it lays out its rows.
  if (name == GL_UNPACK_ALIGNMENT) layer.UnpackAlignment = value;
  else if (name == GL_PACK_ALIGNMENT) layer.PackAlignment = value;
  else web_gl::RecordError(GL_INVALID_ENUM);
}

// OpenGL ES reads RGBA bytes; RGB is made from them, rows padded to the pack alignment.
void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels) {
  if (Refused()) return;
  if (width < 0 || height < 0) return web_gl::RecordError(GL_INVALID_VALUE);
  if ((format != GL_RGB && format != GL_RGBA) || type != GL_UNSIGNED_BYTE) return web_gl::RecordError(GL_INVALID_ENUM);
  web_gl::Layer& layer = TheLayer();
  // Batched drawing must be in the framebuffer before it is read, or the pixels would lack it.
  web_gl::FlushBatch();
  if (!layer.Started || width == 0 || height == 0) return;
  // The width is widened before multiplying, so the size of a large area is not computed in int.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  // RGBA rows are always a multiple of four bytes, so this alignment gives rows without padding,
  // as the temporary buffer expects. The caller's own alignment comes in with the stride below.
  layer.Gles.PixelStorei(GL_PACK_ALIGNMENT, 4);
  layer.Gles.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  const std::size_t channels = format == GL_RGBA ? 4 : 3;
  const std::size_t alignment = static_cast<std::size_t>(layer.PackAlignment);
  // Rounds the row length up to the alignment. Five RGB pixels take 15 bytes, and with an
  // alignment of 4, (15 + 3) / 4 * 4 gives 16.
  const std::size_t stride = (width * channels + alignment - 1) / alignment * alignment;
  auto* out = static_cast<std::uint8_t*>(pixels);
  // Rows keep the order they were read in, lowest first. Padding bytes at the end of a row are not
  // written, so the caller's memory there keeps its contents.
  for (GLsizei row = 0; row < height; ++row) {
    const std::uint8_t* from = rgba.data() + static_cast<std::size_t>(row) * width * 4;
    std::uint8_t* to = out + row * stride;
    if (channels == 4) {
      std::memcpy(to, from, static_cast<std::size_t>(width) * 4);
      continue;
    }
    // Takes three bytes out of each four, dropping alpha: column 2 is copied from byte 8 of the
    // source row to byte 6 of the output row.
    for (GLsizei column = 0; column < width; ++column) std::memcpy(to + column * 3, from + column * 4, 3);
  }
}

}  // extern "C"
