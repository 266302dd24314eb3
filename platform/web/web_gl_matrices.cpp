// The modelview and projection stacks, and the matrices glTranslate, glRotate, glOrtho and
// gluPerspective multiply onto them, in single precision as drivers keep them.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <numbers>

#include "platform/web/web_gl_internal.h"

namespace web_gl {

Matrix IdentityMatrix() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// Element (row, column) is at column * 4 + row. Applied to a vertex, the product works as `right`
// first and `left` second, which is why glEnd passes projection, then modelview.
Matrix Multiply(const Matrix& left, const Matrix& right) {
  Matrix product{};
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      product[column * 4 + row] = left[row] * right[column * 4] + left[4 + row] * right[column * 4 + 1] +
                                  left[8 + row] * right[column * 4 + 2] + left[12 + row] * right[column * 4 + 3];
    }
  }
  return product;
}

Matrix& CurrentMatrix() {
  Layer& layer = TheLayer();
  // Once the layer has started neither stack is empty: the start puts an identity matrix on each,
  // and glPopMatrix refuses to take the last one.
  return layer.MatrixMode == GL_PROJECTION ? layer.Projection.back() : layer.ModelView.back();
}

}  // namespace web_gl

namespace {

using web_gl::Matrix;

std::vector<Matrix>& CurrentStack() {
  web_gl::Layer& layer = web_gl::TheLayer();
  return layer.MatrixMode == GL_PROJECTION ? layer.Projection : layer.ModelView;
}

// Matrix calls are errors between glBegin and glEnd.
bool Refused() {
  if (!web_gl::TheLayer().InsideBegin) return false;
  web_gl::RecordError(GL_INVALID_OPERATION);
  return true;
}

// The batch need not be drawn before a matrix changes: glEnd has already taken its vertices to
// clip coordinates, so only later primitives see the new matrix.
void MultiplyCurrent(const Matrix& by) {
  if (Refused()) return;
  Matrix& current = web_gl::CurrentMatrix();
  // The new matrix goes on the right, so the call made last acts on a vertex first: after a
  // translate and then a rotate, vertices are rotated, then moved.
  current = web_gl::Multiply(current, by);
}

void Translate(float x, float y, float z) {
  Matrix by = web_gl::IdentityMatrix();
  by[12] = x;
  by[13] = y;
  by[14] = z;
  MultiplyCurrent(by);
}

void Rotate(float degrees, float x, float y, float z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  // An axis of no length gives no direction, and dividing by it would fill the matrix with NaNs,
  // so the current matrix stays as it is.
  if (length == 0) return;
  x /= length;
  y /= length;
  z /= length;
  const float radians = degrees * std::numbers::pi_v<float> / 180;
  const float c = std::cos(radians), s = std::sin(radians), k = 1 - c;
  // Each row of this list is a column of the matrix. For 90 degrees about (0, 0, 1), c is about 0
  // and s is 1, so the first column is about (0, 1, 0, 0): the x axis turns onto the y axis.
  MultiplyCurrent({x * x * k + c, y * x * k + z * s, x * z * k - y * s, 0,  //
                   x * y * k - z * s, y * y * k + c, y * z * k + x * s, 0,  //
                   x * z * k + y * s, y * z * k - x * s, z * z * k + c, 0,  //
                   0, 0, 0, 1});
}

}  // namespace

extern "C" {

void glMatrixMode(GLenum mode) {
  if (Refused()) return;
  if (mode != GL_MODELVIEW && mode != GL_PROJECTION) return web_gl::RecordError(GL_INVALID_ENUM);
  web_gl::TheLayer().MatrixMode = mode;
}

void glLoadIdentity() {
  if (Refused()) return;
  web_gl::CurrentMatrix() = web_gl::IdentityMatrix();
}

void glPushMatrix() {
  if (Refused()) return;
  std::vector<Matrix>& stack = CurrentStack();
  // The depth counts the current matrix too: starting from one, 31 pushes succeed and the 32nd is
  // the overflow.
  if (stack.size() == web_gl::kMatrixStackDepth) return web_gl::RecordError(GL_STACK_OVERFLOW);
  stack.push_back(stack.back());
}

void glPopMatrix() {
  if (Refused()) return;
  std::vector<Matrix>& stack = CurrentStack();
  if (stack.size() == 1) return web_gl::RecordError(GL_STACK_UNDERFLOW);
  stack.pop_back();
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { Translate(x, y, z); }
void glTranslated(GLdouble x, GLdouble y, GLdouble z) {
  Translate(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) { Rotate(angle, x, y, z); }
void glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z) {
  Rotate(static_cast<float>(angle), static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar) {
  if (left == right || bottom == top || zNear == zFar) {
    // Between glBegin and glEnd, Refused has already recorded its own error; the value error is
    // for calls outside the pair. The valid path below gets the same check from MultiplyCurrent.
    if (!Refused()) web_gl::RecordError(GL_INVALID_VALUE);
    return;
  }
  const auto l = static_cast<float>(left), r = static_cast<float>(right);
  const auto b = static_cast<float>(bottom), t = static_cast<float>(top);
  const auto n = static_cast<float>(zNear), f = static_cast<float>(zFar);
  // Maps the box to -1..1 on each axis. With left 0 and right 640, x is scaled by 2/640 and moved
  // by -1, so 0 lands on -1 and 640 on 1.
  MultiplyCurrent({2 / (r - l), 0, 0, 0,   //
                   0, 2 / (t - b), 0, 0,   //
                   0, 0, -2 / (f - n), 0,  //
                   -(r + l) / (r - l), -(t + b) / (t - b), -(f + n) / (f - n), 1});
}

// Computed in double precision, as the utility library does, and multiplied on in single.
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
  const double radians = fovy / 2 * std::numbers::pi / 180;
  const double depth = zFar - zNear, sine = std::sin(radians);
  // These values would divide by zero below; the matrix is left alone and no error is recorded.
  if (depth == 0 || sine == 0 || aspect == 0) return;
  const double cotangent = std::cos(radians) / sine;
  // The -1 puts -z into w, so the later division by w shrinks what is far away. With zNear 1 and
  // zFar 3 the depth terms are -2 and -3: z = -1 gives -1/1 = -1, and z = -3 gives 3/3 = 1.
  MultiplyCurrent({static_cast<float>(cotangent / aspect), 0, 0, 0,        //
                   0, static_cast<float>(cotangent), 0, 0,                 //
                   0, 0, static_cast<float>(-(zFar + zNear) / depth), -1,  //
                   0, 0, static_cast<float>(-2 * zNear * zFar / depth), 0});
}

}  // extern "C"
