// The layer's side of OpenGL ES: one program that does what the fixed-function pipeline does for
// the show (vertices arrive in clip coordinates; the texture environment modulates or replaces),
// one buffer of triangles, and the state last set, so that a batch changes only what differs.
#include <cstddef>
#include <string>

#include "platform/web/web_gl.h"
#include "platform/web/web_gl_internal.h"

namespace {

// These slots are tied to the shader's names before linking and used again for the vertex
// pointers, so the two places have to agree.
constexpr unsigned kPositionAttribute = 0, kColourAttribute = 1, kTexCoordAttribute = 2;
// Draws this many vertices at the latest, so the buffer handed over stays moderate.
constexpr std::size_t kMostBatchedVertices = 1 << 16;

constexpr const char* kVertexShader = R"(
attribute vec4 position;
attribute vec4 colour;
attribute vec2 texCoord;
uniform float pointSize;
varying vec4 vColour;
varying vec2 vTexCoord;
void main() {
  gl_Position = position;
  gl_PointSize = pointSize;
  vColour = colour;
  vTexCoord = texCoord;
}
)";

// environment: 0 none, 1 modulate (an RGB texture's alpha reads as one), 2 replace with an RGB
// texture (the fragment keeps its alpha), 3 replace with an RGBA texture.
constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D picture;
uniform int environment;
varying vec4 vColour;
varying vec2 vTexCoord;
void main() {
  vec4 colour = vColour;
  if (environment != 0) {
    vec4 texel = texture2D(picture, vTexCoord);
    if (environment == 1) colour *= texel;
    else if (environment == 2) colour.rgb = texel.rgb;
    else colour = texel;
  }
  gl_FragColor = colour;
}
)";

// Returns a shader the caller must delete, or 0 with the reason in `failure` and nothing left to
// delete. A log longer than the array is cut short.
GLuint Compile(const GlesFunctions& gles, unsigned type, const char* source, std::string* failure) {
  const GLuint shader = gles.CreateShader(type);
  gles.ShaderSource(shader, 1, &source, nullptr);
  gles.CompileShader(shader);
  GLint compiled = 0;
  gles.GetShaderiv(shader, kGlesCompileStatus, &compiled);
  if (!compiled) {
    char log[512] = {};
    gles.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    *failure = std::string("the layer's shader does not compile: ") + log;
    gles.DeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint BuildProgram(const GlesFunctions& gles, std::string* failure) {
  const GLuint vertex = Compile(gles, kGlesVertexShader, kVertexShader, failure);
  // The fragment shader is tried only when the vertex shader compiled, so `failure` holds the
  // message of the one that failed.
  const GLuint fragment = vertex ? Compile(gles, kGlesFragmentShader, kFragmentShader, failure) : 0;
  if (!fragment) {
    if (vertex) gles.DeleteShader(vertex);
    return 0;
  }
  const GLuint program = gles.CreateProgram();
  gles.AttachShader(program, vertex);
  gles.AttachShader(program, fragment);
  // Attribute locations take effect when the program is linked, so they are bound before
  // LinkProgram.
  gles.BindAttribLocation(program, kPositionAttribute, "position");
  gles.BindAttribLocation(program, kColourAttribute, "colour");
  gles.BindAttribLocation(program, kTexCoordAttribute, "texCoord");
  gles.LinkProgram(program);
  // Shaders attached to a program are only marked for deletion and go when the program does, so
  // nothing has to remember them.
  gles.DeleteShader(vertex);
  gles.DeleteShader(fragment);
  GLint linked = 0;
  gles.GetProgramiv(program, kGlesLinkStatus, &linked);
  if (!linked) {
    *failure = "the layer's program does not link";
    gles.DeleteProgram(program);
    return 0;
  }
  return program;
}

void SetCapability(const GlesFunctions& gles, GLenum capability, bool on) {
  if (on) gles.Enable(capability);
  else gles.Disable(capability);
}

}  // namespace

namespace web_gl {

// Sets on OpenGL ES what differs from what was set last.
void Apply(const DrawState& want) {
  Layer& layer = TheLayer();
  const GlesFunctions& gles = layer.Gles;
  // This is the layer's picture of what the context has set. Code that changes such state without
  // going through here must record it, as BindCurrentTexture does, or put it back, as
  // FinishFixedFunctionFrame does; otherwise a needed change would be skipped.
  DrawState& have = layer.Applied;
  const bool all = !layer.AppliedValid;
  if (all || want.Environment != have.Environment)
    gles.Uniform1i(layer.EnvironmentUniform, static_cast<int>(want.Environment));
  // Triangle batches carry size 0 and leave the uniform alone. Size 0 is still recorded below, so
  // points of size 3, then triangles, then points of size 3 send the 3 twice.
  if (want.PointSize > 0 && (all || want.PointSize != have.PointSize))
    gles.Uniform1f(layer.PointSizeUniform, want.PointSize);
  if (all || want.Texture != have.Texture) gles.BindTexture(GL_TEXTURE_2D, want.Texture);
  if (all || want.Blend != have.Blend) SetCapability(gles, GL_BLEND, want.Blend);
  if (all || want.BlendSource != have.BlendSource || want.BlendDestination != have.BlendDestination)
    gles.BlendFunc(want.BlendSource, want.BlendDestination);
  if (all || want.ScissorTest != have.ScissorTest) SetCapability(gles, GL_SCISSOR_TEST, want.ScissorTest);
  if (all || want.ScissorBox != have.ScissorBox)
    gles.Scissor(want.ScissorBox[0], want.ScissorBox[1], want.ScissorBox[2], want.ScissorBox[3]);
  if (all || want.Viewport != have.Viewport)
    gles.Viewport(want.Viewport[0], want.Viewport[1], want.Viewport[2], want.Viewport[3]);
  have = want;
  layer.AppliedValid = true;
}

// Made on first use: OpenGL may be called while other files' statics are constructed.
Layer& TheLayer() {
  static Layer layer;
  return layer;
}

void RecordError(GLenum error) {
  GLenum& kept = TheLayer().Error;
  if (kept == GL_NO_ERROR) kept = error;
}

DrawState CurrentDrawState() {
  const Layer& layer = TheLayer();
  const AttribState& state = layer.State;
  // Without usable texturing this keeps texture 0 and no environment, so untextured primitives can
  // share a batch whatever texture is bound.
  DrawState draw;
  if (state.Texture2D) {
    const auto found = layer.Textures.find(state.BoundTexture);
    const bool known = found != layer.Textures.end();
    // A new TextureObject starts with a mipmap filter, so a texture counts as incomplete until its
    // filter is set to GL_NEAREST or GL_LINEAR, even when it has an image.
    const bool mipmapped = known && found->second.MinFilter != GL_NEAREST && found->second.MinFilter != GL_LINEAR;
    // An incomplete texture (no image, or a mipmap filter without the mipmaps) turns texturing off.
    if (known && found->second.Defined && !mipmapped) {
      draw.Texture = state.BoundTexture;
      // Any mode other than GL_MODULATE is drawn as a replace, and only there does it matter
      // whether the image has alpha.
      if (state.TextureEnvMode == GL_MODULATE) draw.Environment = TextureEnvironment::Modulate;
      else if (found->second.HasAlpha) draw.Environment = TextureEnvironment::ReplaceRgba;
      else draw.Environment = TextureEnvironment::ReplaceRgb;
    }
  }
  draw.Blend = state.Blend;
  draw.BlendSource = state.BlendSource;
  draw.BlendDestination = state.BlendDestination;
  draw.ScissorTest = state.ScissorTest;
  draw.ScissorBox = state.ScissorBox;
  draw.Viewport = state.Viewport;
  return draw;
}

void PrepareBatch(float pointSize) {
  Layer& layer = TheLayer();
  DrawState state = CurrentDrawState();
  state.PointSize = pointSize;
  // The size is checked before the caller adds its vertices, so a batch can pass the limit by one
  // primitive: 65535 vertices still take a quad's 6, and the next call draws all 65541. An empty
  // batch just takes on the new state.
  if (!layer.Batch.empty() && (!(state == layer.BatchState) || layer.Batch.size() >= kMostBatchedVertices)) {
    FlushBatch();
  }
  layer.BatchState = state;
}

void FlushBatch() {
  Layer& layer = TheLayer();
  if (layer.Batch.empty()) return;
  // Before the layer starts or after it stops there is no context to draw into; the vertices are
  // still dropped below, so the batch cannot grow without end.
  if (layer.Started) {
    Apply(layer.BatchState);
    const GlesFunctions& gles = layer.Gles;
    // Replaces the buffer's whole contents. The vertex pointers set at the start refer to this
    // buffer and its layout, so they stay good for every batch.
    gles.BufferData(kGlesArrayBuffer, static_cast<std::ptrdiff_t>(layer.Batch.size() * sizeof(ClipVertex)),
                    layer.Batch.data(), kGlesStreamDraw);
    const GLenum mode = layer.BatchState.PointSize > 0 ? GL_POINTS : GL_TRIANGLES;
    gles.DrawArrays(mode, 0, static_cast<int>(layer.Batch.size()));
  }
  layer.Batch.clear();
}

// Does not draw the batch first. Triangles waiting with this same texture would show an image
// uploaded after them, so a caller that changes the image must flush before it.
void BindCurrentTexture() {
  Layer& layer = TheLayer();
  if (!layer.Started) return;
  if (layer.AppliedValid && layer.Applied.Texture == layer.State.BoundTexture) return;
  layer.Gles.BindTexture(GL_TEXTURE_2D, layer.State.BoundTexture);
  // Recorded so that the next Apply binds the batch's own texture again if it is another one.
  layer.Applied.Texture = layer.State.BoundTexture;
}

}  // namespace web_gl

std::string StartFixedFunctionLayer(const GlesFunctions& gles, int width, int height) {
  web_gl::Layer& layer = web_gl::TheLayer();
  // Starts from nothing: object names from an earlier context mean nothing in this one, and
  // AppliedValid becomes false, so the first Apply sets every state.
  layer = web_gl::Layer{};
  layer.Gles = gles;
  layer.ModelView.push_back(web_gl::IdentityMatrix());
  layer.Projection.push_back(web_gl::IdentityMatrix());
  layer.Textures[0] = {};
  layer.State.Viewport = layer.State.ScissorBox = {0, 0, width, height};
  std::string failure;
  layer.Program = BuildProgram(gles, &failure);
  // Started is still false here, and BuildProgram has deleted what it made, so a failed start
  // needs no stop.
  if (layer.Program == 0) return failure;
  // Uniforms are set on the program in use, so this comes before them. The program stays in use;
  // drawing a batch does not select it again.
  gles.UseProgram(layer.Program);
  gles.Uniform1i(gles.GetUniformLocation(layer.Program, "picture"), 0);
  layer.EnvironmentUniform = gles.GetUniformLocation(layer.Program, "environment");
  layer.PointSizeUniform = gles.GetUniformLocation(layer.Program, "pointSize");
  // If the query writes nothing, the largest point stays 1 and glEnd has bigger points built from
  // triangles.
  float pointSizes[2] = {1, 1};
  gles.GetFloatv(kGlesAliasedPointSizeRange, pointSizes);
  layer.LargestPoint = pointSizes[1];
  gles.ActiveTexture(kGlesTexture0);
  gles.GenBuffers(1, &layer.Buffer);
  gles.BindBuffer(kGlesArrayBuffer, layer.Buffer);
  // A vertex is ten floats, 40 bytes: position at 0, colour at 16, texture coordinates at 32. A
  // vertex pointer refers to the buffer bound when it is set, so the buffer is bound above first.
  constexpr int stride = sizeof(web_gl::ClipVertex);
  gles.VertexAttribPointer(kPositionAttribute, 4, GL_FLOAT, 0, stride,
                           reinterpret_cast<const void*>(offsetof(web_gl::ClipVertex, Position)));
  gles.VertexAttribPointer(kColourAttribute, 4, GL_FLOAT, 0, stride,
                           reinterpret_cast<const void*>(offsetof(web_gl::ClipVertex, VertexColour)));
  gles.VertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, 0, stride,
                           reinterpret_cast<const void*>(offsetof(web_gl::ClipVertex, TexCoord)));
  for (unsigned attribute : {kPositionAttribute, kColourAttribute, kTexCoordAttribute})
    gles.EnableVertexAttribArray(attribute);
  // Set last, since flushing and texture binding use the context only when this is true.
  layer.Started = true;
  return {};
}

void StopFixedFunctionLayer() {
  web_gl::Layer& layer = web_gl::TheLayer();
  if (!layer.Started) return;
  // Waiting triangles are thrown away, not drawn. Clearing Started below makes a second stop do
  // nothing.
  layer.Batch.clear();
  layer.Gles.DeleteBuffers(1, &layer.Buffer);
  layer.Gles.DeleteProgram(layer.Program);
  layer.Started = false;
}

void FinishFixedFunctionFrame() {
  web_gl::Layer& layer = web_gl::TheLayer();
  // Has to come before the alpha is filled in, or the last triangles would write their own alpha
  // over it.
  web_gl::FlushBatch();
  if (!layer.Started) return;
  const GlesFunctions& gles = layer.Gles;
  // Alpha one everywhere, outside the scissor box too; then the colour mask and clear colour back.
  if (layer.Applied.ScissorTest) gles.Disable(GL_SCISSOR_TEST);
  // With only alpha writable, the clear leaves the picture's red, green and blue untouched. The
  // scissor test is switched by what was last applied, not by the current OpenGL state, which may
  // have changed since without reaching the context.
  gles.ColorMask(0, 0, 0, 1);
  gles.ClearColor(0, 0, 0, 1);
  gles.Clear(GL_COLOR_BUFFER_BIT);
  gles.ColorMask(1, 1, 1, 1);
  if (layer.Applied.ScissorTest) gles.Enable(GL_SCISSOR_TEST);
}
