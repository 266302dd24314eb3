// Immediate mode: glBegin, the vertex, colour and texture-coordinate calls, glEnd. At glEnd the
// primitive is transformed to clip coordinates and turned into triangles: points become squares
// and lines parallelograms of their width in pixels, since OpenGL ES draws neither wider than
// one pixel; with flat shading every vertex of a primitive takes the colour of the vertex
// OpenGL 1.1 names for that primitive type.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/web/web_gl_internal.h"

namespace {

using web_gl::ClipVertex;
using web_gl::Colour;
using web_gl::InputVertex;

ClipVertex Transform(const web_gl::Matrix& m, const InputVertex& in) {
  const auto& p = in.Position;
  ClipVertex out;
  for (int row = 0; row < 4; ++row)
    out.Position[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row] * p[3];
  for (int i = 0; i < 4; ++i) out.VertexColour[i] = std::clamp(in.VertexColour[i], 0.0f, 1.0f);
  out.TexCoord = in.TexCoord;
  return out;
}

ClipVertex Mix(const ClipVertex& a, const ClipVertex& b, float t) {
  ClipVertex out;
  for (int i = 0; i < 4; ++i) out.Position[i] = a.Position[i] + (b.Position[i] - a.Position[i]) * t;
  for (int i = 0; i < 4; ++i) out.VertexColour[i] = a.VertexColour[i] + (b.VertexColour[i] - a.VertexColour[i]) * t;
  for (int i = 0; i < 2; ++i) out.TexCoord[i] = a.TexCoord[i] + (b.TexCoord[i] - a.TexCoord[i]) * t;
  return out;
}

void Triangle(ClipVertex a, ClipVertex b, ClipVertex c, const Colour* flat) {
  if (flat) a.VertexColour = b.VertexColour = c.VertexColour = *flat;
  std::vector<ClipVertex>& batch = web_gl::TheLayer().Batch;
  batch.push_back(a);
  batch.push_back(b);
  batch.push_back(c);
}

// Window coordinates to normalised device coordinates, for the corners of points and lines.
struct Window {
  float X, Y, Width, Height;

  static Window Of(const std::array<GLint, 4>& viewport) {
    return {static_cast<float>(viewport[0]), static_cast<float>(viewport[1]), static_cast<float>(viewport[2]),
            static_cast<float>(viewport[3])};
  }
  float ToWindowX(const ClipVertex& v) const { return (v.Position[0] / v.Position[3] + 1) * Width / 2 + X; }
  float ToWindowY(const ClipVertex& v) const { return (v.Position[1] / v.Position[3] + 1) * Height / 2 + Y; }
  // A corner at window (x, y) with the attributes of `like`, its depth kept.
  ClipVertex Corner(const ClipVertex& like, float x, float y) const {
    ClipVertex out = like;
    out.Position = {(x - X) / Width * 2 - 1, (y - Y) / Height * 2 - 1, like.Position[2] / like.Position[3], 1};
    return out;
  }
};

bool Inside(const ClipVertex& v) {
  const float w = v.Position[3];
  return w > 0 && std::fabs(v.Position[0]) <= w && std::fabs(v.Position[1]) <= w && std::fabs(v.Position[2]) <= w;
}

// Aliased points and lines are as wide as their size rounded, and at least one pixel.
float AliasedSize(float size) { return std::max(std::round(size), 1.0f); }

// An aliased point: a square of its size, dropped whole when its centre is clipped. The square of
// an odd size is centred on the centre of the pixel the point is in, of an even size on the pixel
// corner nearest the point, so it covers exactly size by size pixels. Drawn as a point of OpenGL
// ES where it draws that size (one vertex instead of six), else as two triangles.
void Point(const ClipVertex& v, const Window& window, float size, bool native) {
  if (!Inside(v)) return;
  size = AliasedSize(size);
  const bool odd = std::fmod(size, 2.0f) == 1;
  auto centre = [odd](float at) { return odd ? std::floor(at) + 0.5f : std::floor(at + 0.5f); };
  const float x = centre(window.ToWindowX(v)), y = centre(window.ToWindowY(v)), half = size / 2;
  if (native) {
    web_gl::TheLayer().Batch.push_back(window.Corner(v, x, y));
    return;
  }
  const ClipVertex a = window.Corner(v, x - half, y - half), b = window.Corner(v, x + half, y - half);
  const ClipVertex c = window.Corner(v, x + half, y + half), d = window.Corner(v, x - half, y + half);
  Triangle(a, b, c, nullptr);
  Triangle(a, c, d, nullptr);
}

// The pixel whose centre is nearest holds p in its diamond |dx| + |dy| < 1/2, if any does.
bool InDiamond(float major, float minor) {
  return std::fabs(major - (std::floor(major) + 0.5f)) + std::fabs(minor - (std::floor(minor) + 0.5f)) < 0.5f;
}

// An aliased line segment. A line of width one lights, in each column along its major axis, the
// pixel nearest to it, in the columns where the segment leaves the diamond around a pixel centre
// (the diamond-exit rule); a wider line lights the pixels within half its width of it in those
// columns. Both are the parallelogram over those columns whose edges lie half the width to
// either side along the minor axis.
void Line(ClipVertex a, ClipVertex b, const Window& window, float width, const Colour* flat) {
  // Clipped against the near plane here: past it the window coordinates are meaningless. The
  // other planes clip the parallelogram as they would the line.
  const float da = a.Position[2] + a.Position[3], db = b.Position[2] + b.Position[3];
  if (da < 0 && db < 0) return;
  if (da < 0) a = Mix(a, b, da / (da - db));
  if (db < 0) b = Mix(b, a, db / (db - da));
  if (a.Position[3] <= 0 || b.Position[3] <= 0) return;
  if (flat) a.VertexColour = b.VertexColour = *flat;

  float ax = window.ToWindowX(a), ay = window.ToWindowY(a), bx = window.ToWindowX(b), by = window.ToWindowY(b);
  // Worked out with the major axis first and increasing: mirrored and swapped back at the end.
  const bool yMajor = std::fabs(by - ay) > std::fabs(bx - ax);
  if (yMajor) {
    std::swap(ax, ay);
    std::swap(bx, by);
  }
  const float direction = bx >= ax ? 1.0f : -1.0f;
  ax *= direction;
  bx *= direction;
  if (ax == bx) return;
  const float slope = (by - ay) / (bx - ax);

  // The columns lit: from the start's unless the segment starts past its centre outside every
  // diamond, to the end's if the segment passes its centre and ends outside its diamond.
  const float startColumn = std::floor(ax), endColumn = std::floor(bx);
  const bool startsIn = InDiamond(ax, ay), endsIn = InDiamond(bx, by);
  float first = startColumn, last = endColumn;
  if (!(ax < startColumn + 0.5f || startsIn)) first += 1;
  if (!(bx > endColumn + 0.5f) || endsIn) last -= 1;
  if (startColumn == endColumn && startsIn && endsIn) return;
  if (first > last) return;

  const float from = first, to = last + 1, half = AliasedSize(width) / 2;
  const float fromMinor = ay + (from - ax) * slope, toMinor = ay + (to - ax) * slope;
  const ClipVertex atFrom = Mix(a, b, std::clamp((from - ax) / (bx - ax), 0.0f, 1.0f));
  const ClipVertex atTo = Mix(a, b, std::clamp((to - ax) / (bx - ax), 0.0f, 1.0f));
  auto corner = [&](const ClipVertex& like, float major, float minor) {
    major *= direction;
    return yMajor ? window.Corner(like, minor, major) : window.Corner(like, major, minor);
  };
  const ClipVertex p = corner(atFrom, from, fromMinor - half), q = corner(atTo, to, toMinor - half);
  const ClipVertex r = corner(atTo, to, toMinor + half), s = corner(atFrom, from, fromMinor + half);
  Triangle(p, q, r, nullptr);
  Triangle(p, r, s, nullptr);
}

void EmitPrimitive(GLenum mode, const std::vector<ClipVertex>& v, const web_gl::AttribState& state, bool native) {
  const bool flat = state.ShadeModel == GL_FLAT;
  auto colourOf = [&](std::size_t i) { return flat ? &v[i].VertexColour : nullptr; };
  const Window window = Window::Of(state.Viewport);
  const std::size_t n = v.size();
  switch (mode) {
    case GL_POINTS:
      for (const ClipVertex& vertex : v) Point(vertex, window, state.PointSize, native);
      break;
    case GL_LINES:
      for (std::size_t i = 0; i + 1 < n; i += 2) Line(v[i], v[i + 1], window, state.LineWidth, colourOf(i + 1));
      break;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
      for (std::size_t i = 0; i + 1 < n; ++i) Line(v[i], v[i + 1], window, state.LineWidth, colourOf(i + 1));
      if (mode == GL_LINE_LOOP && n >= 2) Line(v[n - 1], v[0], window, state.LineWidth, colourOf(0));
      break;
    case GL_TRIANGLES:
      for (std::size_t i = 0; i + 2 < n; i += 3) Triangle(v[i], v[i + 1], v[i + 2], colourOf(i + 2));
      break;
    case GL_TRIANGLE_STRIP:
      for (std::size_t i = 0; i + 2 < n; ++i) Triangle(v[i], v[i + 1], v[i + 2], colourOf(i + 2));
      break;
    case GL_TRIANGLE_FAN:
      for (std::size_t i = 1; i + 1 < n; ++i) Triangle(v[0], v[i], v[i + 1], colourOf(i + 1));
      break;
    case GL_QUADS:
      // Split along the diagonal from the first vertex to the third, as Mesa splits them: smooth
      // colours are interpolated across the same two triangles.
      for (std::size_t i = 0; i + 3 < n; i += 4) {
        Triangle(v[i], v[i + 1], v[i + 2], colourOf(i + 3));
        Triangle(v[i], v[i + 2], v[i + 3], colourOf(i + 3));
      }
      break;
    case GL_QUAD_STRIP:
      for (std::size_t i = 0; i + 3 < n; i += 2) {
        Triangle(v[i], v[i + 1], v[i + 3], colourOf(i + 3));
        Triangle(v[i], v[i + 3], v[i + 2], colourOf(i + 3));
      }
      break;
    case GL_POLYGON:
      for (std::size_t i = 1; i + 1 < n; ++i) Triangle(v[0], v[i], v[i + 1], colourOf(0));
      break;
    default: break;
  }
}

void Vertex(float x, float y, float z) {
  web_gl::Layer& layer = web_gl::TheLayer();
  // Outside glBegin/glEnd a vertex has no effect.
  if (!layer.InsideBegin) return;
  layer.Primitive.push_back({{x, y, z, 1}, layer.State.CurrentColour, layer.State.TexCoord});
}

}  // namespace

extern "C" {

void glBegin(GLenum mode) {
  web_gl::Layer& layer = web_gl::TheLayer();
  if (layer.InsideBegin) return web_gl::RecordError(GL_INVALID_OPERATION);
  if (mode > GL_POLYGON) return web_gl::RecordError(GL_INVALID_ENUM);
  layer.InsideBegin = true;
  layer.PrimitiveMode = mode;
  layer.Primitive.clear();
}

void glEnd() {
  web_gl::Layer& layer = web_gl::TheLayer();
  if (!layer.InsideBegin) return web_gl::RecordError(GL_INVALID_OPERATION);
  layer.InsideBegin = false;
  const web_gl::Matrix mvp = web_gl::Multiply(layer.Projection.back(), layer.ModelView.back());
  layer.Transformed.clear();
  for (const InputVertex& vertex : layer.Primitive) layer.Transformed.push_back(Transform(mvp, vertex));
  const float pointSize = AliasedSize(layer.State.PointSize);
  const bool nativePoints = layer.PrimitiveMode == GL_POINTS && pointSize <= layer.LargestPoint;
  web_gl::PrepareBatch(nativePoints ? pointSize : 0);
  EmitPrimitive(layer.PrimitiveMode, layer.Transformed, layer.State, nativePoints);
}

void glVertex2f(GLfloat x, GLfloat y) { Vertex(x, y, 0); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { Vertex(x, y, z); }
void glVertex3d(GLdouble x, GLdouble y, GLdouble z) {
  Vertex(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { web_gl::TheLayer().State.CurrentColour = {r, g, b, a}; }
void glColor4d(GLdouble r, GLdouble g, GLdouble b, GLdouble a) {
  glColor4f(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a));
}

void glTexCoord2f(GLfloat s, GLfloat t) { web_gl::TheLayer().State.TexCoord = {s, t}; }
void glTexCoord2d(GLdouble s, GLdouble t) { glTexCoord2f(static_cast<float>(s), static_cast<float>(t)); }
void glTexCoord2i(GLint s, GLint t) { glTexCoord2f(static_cast<float>(s), static_cast<float>(t)); }

}  // extern "C"
