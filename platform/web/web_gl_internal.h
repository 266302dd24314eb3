#pragma once
// What the files of the fixed-function layer share: the OpenGL 1.1 state the show sets, the
// primitive being specified, and the batch of triangles waiting to be drawn through OpenGL ES.
#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/web/web_gles_functions.h"

namespace web_gl {

// Column-major, as OpenGL keeps its matrices; single precision, as drivers compute them.
using Matrix = std::array<float, 16>;
using Colour = std::array<float, 4>;

// The state glPushAttrib can save; the comment at each field names its attribute group.
struct AttribState {
  Colour CurrentColour{1, 1, 1, 1};       // current
  std::array<float, 2> TexCoord{};        // current
  bool Blend = false;                     // enable, colour buffer
  GLenum BlendSource = GL_ONE;            // colour buffer
  GLenum BlendDestination = GL_ZERO;      // colour buffer
  Colour ClearColour{};                   // colour buffer
  float ClearDepth = 1;                   // depth buffer
  bool Texture2D = false;                 // enable, texture
  GLuint BoundTexture = 0;                // texture
  GLenum TextureEnvMode = GL_MODULATE;    // texture
  bool ScissorTest = false;               // enable, scissor
  std::array<GLint, 4> ScissorBox{};      // scissor
  std::array<GLint, 4> Viewport{};        // viewport
  float LineWidth = 1;                    // line
  float PointSize = 1;                    // point
  GLenum ShadeModel = GL_SMOOTH;          // lighting
  GLenum PerspectiveHint = GL_DONT_CARE;  // hint
};

struct SavedAttribs {
  GLbitfield Mask;
  AttribState State;
};

struct TextureObject {
  bool Defined = false;  // level 0 has an image
  bool HasAlpha = false;
  GLenum MinFilter = GL_NEAREST_MIPMAP_LINEAR;
};

// How a batch's fragments are coloured.
enum class TextureEnvironment : int { None = 0, Modulate = 1, ReplaceRgb = 2, ReplaceRgba = 3 };

// Everything a batch is drawn with besides its vertices.
struct DrawState {
  float PointSize = 0;  // the batch holds points of this size, or triangles when 0
  TextureEnvironment Environment = TextureEnvironment::None;
  GLuint Texture = 0;
  bool Blend = false;
  GLenum BlendSource = GL_ONE;
  GLenum BlendDestination = GL_ZERO;
  bool ScissorTest = false;
  std::array<GLint, 4> ScissorBox{};
  std::array<GLint, 4> Viewport{};

  bool operator==(const DrawState&) const = default;
};

// A vertex as glVertex gave it, with the current colour and texture coordinates.
struct InputVertex {
  std::array<float, 4> Position;
  Colour VertexColour;
  std::array<float, 2> TexCoord;
};

// A vertex in clip coordinates, as the batch hands it to OpenGL ES.
struct ClipVertex {
  std::array<float, 4> Position;
  Colour VertexColour;
  std::array<float, 2> TexCoord;
};

constexpr std::size_t kMatrixStackDepth = 32;
constexpr std::size_t kAttribStackDepth = 16;

struct Layer {
  GlesFunctions Gles{};
  bool Started = false;
  GLenum Error = GL_NO_ERROR;  // the first error since glGetError last read it

  AttribState State;
  std::vector<SavedAttribs> AttribStack;
  GLenum MatrixMode = GL_MODELVIEW;
  std::vector<Matrix> ModelView, Projection;           // each stack's top is its current matrix
  std::unordered_map<GLuint, TextureObject> Textures;  // 0, the default texture, has no image
  GLint UnpackAlignment = 4, PackAlignment = 4;

  bool InsideBegin = false;
  GLenum PrimitiveMode = GL_POINTS;
  std::vector<InputVertex> Primitive;
  std::vector<ClipVertex> Transformed;  // the primitive at glEnd

  DrawState BatchState;
  std::vector<ClipVertex> Batch;

  // The OpenGL ES objects and the state last set on them.
  GLuint Program = 0, Buffer = 0;
  GLint EnvironmentUniform = -1, PointSizeUniform = -1;
  float LargestPoint = 1;  // the largest point OpenGL ES draws
  DrawState Applied;
  bool AppliedValid = false;
};

Layer& TheLayer();

// Keeps the first error, as OpenGL does until it is read.
void RecordError(GLenum error);
// Sets `state` on OpenGL ES, changing only what differs from what was set last.
void Apply(const DrawState& state);
// Draws the batched triangles, if any.
void FlushBatch();
// Readies the batch for triangles (or, with a size, points) drawn with the current state, drawing
// what it holds first when that was drawn with another; the vertices then go into Batch.
void PrepareBatch(float pointSize = 0);
// The draw state the current OpenGL state gives.
DrawState CurrentDrawState();
// Binds the layer's current texture on OpenGL ES, for an upload or a copy.
void BindCurrentTexture();

Matrix IdentityMatrix();
Matrix Multiply(const Matrix& left, const Matrix& right);
// The top of the stack glMatrixMode selects.
Matrix& CurrentMatrix();

}  // namespace web_gl
