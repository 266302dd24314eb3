/*
 * Draws small pictures that each exercise one part of fixed-function OpenGL 1.1 and returns their
 * pixels. Gl11Cases pairs each drawing function with its picture size, and DrawGl11Case clears the
 * frame, runs the function and reads the result back. The functions share the context's state:
 * only viewport, clear colour and shade model are set before each one. Anything else, such as line
 * width or blending, is whatever the context holds when the drawing starts.
 */
#include "tests/web/gl11_cases.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <numbers>

namespace {

struct Rgb {
  float R, G, B;
};
constexpr Rgb kPalette[] = {{1, 0, 0}, {0, 1, 0},    {0, 0, 1},    {1, 1, 0},          {0, 1, 1},
                            {1, 0, 1}, {1, 0.5f, 0}, {0.5f, 0, 1}, {0.3f, 0.8f, 0.2f}, {0.9f, 0.9f, 0.9f}};

// Window coordinates: one unit a pixel, the origin at the bottom left.
void PixelProjection(int width, int height) {
  // The identity comes first because glOrtho multiplies the current matrix. Modelview is left
  // selected, which callers such as MatrixStacks rely on for the transforms that follow.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, 0, height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// Each vertex in the next colour of the palette, so a wrong provoking vertex shows.
void Coloured(std::initializer_list<std::pair<float, float>> points, int first = 0) {
  // The index wraps over the ten colours: eight vertices from first = 3 use entries 3 to 9 and
  // then 0.
  int i = first;
  for (const auto& [x, y] : points) {
    const Rgb c = kPalette[i++ % std::size(kPalette)];
    glColor4f(c.R, c.G, c.B, 1);
    glVertex2f(x, y);
  }
}

// Flat shading colours a whole primitive from one vertex: the last of each triangle or quad, but
// the first of a polygon. The two separate triangles thus take entries 2 and 5, the two quads
// entries 6 and 0, and the polygon entry 5.
void FlatFilled() {
  PixelProjection(96, 64);
  glShadeModel(GL_FLAT);
  glBegin(GL_TRIANGLES);
  Coloured({{2, 2}, {30, 4}, {10, 28}, {4, 34}, {28, 30}, {20, 60}});
  glEnd();
  glBegin(GL_TRIANGLE_STRIP);
  Coloured({{34, 2}, {34, 30}, {46, 4}, {48, 28}, {62, 2}}, 1);
  glEnd();
  glBegin(GL_TRIANGLE_FAN);
  Coloured({{48, 46}, {34, 34}, {62, 36}, {60, 62}, {36, 60}}, 2);
  glEnd();
  glBegin(GL_QUADS);
  Coloured({{66, 2}, {80, 3}, {79, 20}, {67, 18}, {82, 2}, {94, 2}, {94, 14}, {82, 18}}, 3);
  glEnd();
  glBegin(GL_QUAD_STRIP);
  Coloured({{66, 24}, {66, 34}, {76, 22}, {78, 36}, {94, 24}, {92, 34}}, 4);
  glEnd();
  glBegin(GL_POLYGON);
  Coloured({{70, 40}, {90, 38}, {94, 52}, {80, 62}, {66, 54}}, 5);
  glEnd();
}

void SmoothFilled() {
  PixelProjection(64, 32);
  glShadeModel(GL_SMOOTH);
  // The corner colours make the split into triangles visible: the centre is (0.5, 0, 0.5) if the
  // diagonal joins red and blue, but (0.5, 1, 0) if it joins green and yellow.
  glBegin(GL_QUADS);
  Coloured({{2, 2}, {30, 2}, {30, 30}, {2, 30}});
  glEnd();
  glBegin(GL_TRIANGLES);
  Coloured({{34, 2}, {62, 6}, {40, 30}}, 4);
  glEnd();
}

void FlatLines() {
  PixelProjection(64, 64);
  glShadeModel(GL_FLAT);
  glBegin(GL_LINES);
  Coloured({{2.3f, 3.1f}, {60.7f, 9.4f}, {5.5f, 12.5f}, {9.2f, 60.1f}});
  glEnd();
  glBegin(GL_LINE_STRIP);
  Coloured({{14.2f, 14.8f}, {40.6f, 20.3f}, {30.1f, 44.4f}, {58.9f, 58.2f}}, 2);
  glEnd();
  // A flat segment takes the colour of its second vertex, so the loop shows entries 7 and 8, and
  // its closing segment returns to the first vertex's entry 6.
  glBegin(GL_LINE_LOOP);
  Coloured({{20.5f, 50.5f}, {34.5f, 61.0f}, {12.25f, 61.75f}}, 6);
  glEnd();
}

// Spokes in every octant, from a centre off the pixel grid, for each width the show sets.
void WideLines() {
  PixelProjection(128, 128);
  const float widths[] = {0.7f, 1.3f, 2, 3};
  for (int i = 0; i < 4; ++i) {
    // Each width has its own 64-pixel cell; i = 3 is centred on (96.3, 96.6). Spokes end 29 pixels
    // out, so they stay inside the cell.
    const float cx = 32.3f + 64 * (i % 2), cy = 32.6f + 64 * (i / 2);
    // Must precede glBegin, since the width can't be changed inside a begin/end pair.
    glLineWidth(widths[i]);
    glBegin(GL_LINES);
    for (int k = 0; k < 16; ++k) {
      const float angle = static_cast<float>(k) * std::numbers::pi_v<float> / 8 + 0.1f;
      glColor4f(1, 1, 1, 1);
      glVertex2f(cx + 4 * std::cos(angle), cy + 4 * std::sin(angle));
      glVertex2f(cx + 29 * std::cos(angle), cy + 29 * std::sin(angle));
    }
    glEnd();
  }
}

void Points() {
  PixelProjection(64, 32);
  const float sizes[] = {1, 2, 3};
  for (int i = 0; i < 3; ++i) {
    glPointSize(sizes[i]);
    glBegin(GL_POINTS);
    for (int k = 0; k < 8; ++k) {
      glColor4f(1, 1 - 0.1f * k, 0.2f * i, 1);
      // The fractional steps give the points of a row different positions within their pixels, so
      // the rounding to pixels is exercised as well as the size.
      glVertex2f(3.2f + 7.6f * k, 4.7f + 10 * i + 0.3f * k);
    }
    glEnd();
  }
}

// A texture of 4 x 4 texels, RGB or RGBA, every texel different.
GLuint Checker(bool alpha) {
  unsigned char texels[4 * 4 * 4];
  const int channels = alpha ? 4 : 3;
  for (int i = 0; i < 16; ++i) {
    // The factors keep each channel within a byte up to i = 15: red ends at 235, green at 25 and
    // alpha at 240. Red alone already differs in every texel.
    texels[i * channels] = static_cast<unsigned char>(40 + 13 * i);
    texels[i * channels + 1] = static_cast<unsigned char>(250 - 15 * i);
    texels[i * channels + 2] = static_cast<unsigned char>((i % 3) * 120);
    if (alpha) texels[i * channels + 3] = static_cast<unsigned char>(60 + 12 * i);
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Only level 0 is uploaded, and the default minifying filter needs mipmaps; without this the
  // texture would be incomplete and not applied.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_RGBA : 3, 4, 4, 0, alpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, texels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The texture is still bound here, and the caller has to delete it.
  return name;
}

void TexturedQuad(float x, float y, float size) {
  glBegin(GL_QUADS);
  glTexCoord2i(0, 0);
  glVertex2f(x, y);
  glTexCoord2i(1, 0);
  glVertex2f(x + size, y);
  glTexCoord2i(1, 1);
  glVertex2f(x + size, y + size);
  glTexCoord2i(0, 1);
  glVertex2f(x, y + size);
  glEnd();
}

// Modulate and replace, on RGB and RGBA textures, blended over stripes.
void TextureEnvironments() {
  PixelProjection(128, 32);
  glClearColor(0.2f, 0.3f, 0.4f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBegin(GL_QUADS);
  Coloured({{0, 12}, {128, 12}, {128, 20}, {0, 20}}, 9);
  glEnd();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  const GLuint textures[] = {Checker(false), Checker(true)};
  const GLenum modes[] = {GL_MODULATE, GL_REPLACE};
  // Covers the four pairings: i % 2 picks RGB or RGBA, i / 2 the mode. So i = 1 modulates the RGBA
  // texture at x = 34, and i = 2 replaces with the RGB one at x = 66.
  for (int i = 0; i < 4; ++i) {
    glBindTexture(GL_TEXTURE_2D, textures[i % 2]);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, modes[i / 2]);
    // With GL_REPLACE this colour's RGB is ignored, yet its alpha of 0.7 still drives the blend
    // for the RGB texture, which has no alpha of its own.
    glColor4f(0.8f, 1, 0.6f, 0.7f);
    TexturedQuad(2 + 32.0f * i, 2, 28);
  }
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDeleteTextures(2, textures);
}

// A textured quad and lines under a perspective projection, one line crossing the near plane.
void Perspective() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45, 1, 1, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // The transform written last acts first: vertices turn by -20 degrees about z, then by 30 about
  // the slanted axis, and only then move 5 units away from the eye.
  glTranslatef(0, 0, -5);
  glRotatef(30, 0.7f, 0.5f, 1);
  glRotated(-20, 0, 0, 1);
  glShadeModel(GL_SMOOTH);
  const GLuint texture = Checker(false);
  glEnable(GL_TEXTURE_2D);
  // TextureEnvironments leaves GL_REPLACE set, which in a shared context would hide the vertex
  // colours below.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glBegin(GL_QUADS);
  glColor4f(1, 1, 1, 1);
  glTexCoord2f(0, 0);
  glVertex3f(-1.5f, -1.5f, 0);
  glColor4f(1, 0.5f, 0.5f, 1);
  glTexCoord2f(1, 0);
  glVertex3f(1.5f, -1.5f, 0);
  glColor4f(0.5f, 1, 0.5f, 1);
  glTexCoord2f(1, 1);
  // The upper edge lies 2 units further back, so texture coordinates and colours must be
  // interpolated with perspective correction.
  glVertex3f(1.5f, 1.5f, -2);
  glColor4f(0.5f, 0.5f, 1, 1);
  glTexCoord2f(0, 1);
  glVertex3f(-1.5f, 1.5f, -2);
  glEnd();
  glDisable(GL_TEXTURE_2D);
  glDeleteTextures(1, &texture);
  glLineWidth(2);
  glBegin(GL_LINES);
  glColor4f(1, 1, 0, 1);
  glVertex3d(-2, 0.3, 0);
  glVertex3d(2, -0.4, 1);
  glColor4f(0, 1, 1, 1);
  glVertex3d(0.2, -1.8, -1);
  glVertex3d(0.4, 1.0, 7);  // behind the eye
  glEnd();
  glLineWidth(1);
}

// State pushed, changed, drawn with, popped and drawn with again: the second row must look as if
// nothing had changed.
void AttribStack() {
  PixelProjection(64, 64);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
  glLineWidth(2);
  glColor4f(1, 0.5f, 0, 0.5f);
  // Sets no state itself, so each row shows exactly what is current when it is called.
  auto row = [](float y) {
    glBegin(GL_QUADS);
    glVertex2f(4, y);
    glVertex2f(60, y);
    glVertex2f(60, y + 10);
    glVertex2f(4, y + 10);
    glEnd();
    glBegin(GL_LINES);
    glVertex2f(4, y + 14);
    glVertex2f(60, y + 16);
    glEnd();
  };
  row(2);
  // Every state changed before the pop needs its group here: enables, colour, line width and
  // scissor box. The middle row is cut to x 10 to 40, while the last is drawn in full again.
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
  glDisable(GL_BLEND);
  glColor4f(0, 1, 1, 1);
  glLineWidth(3);
  glScissor(10, 20, 30, 20);
  glEnable(GL_SCISSOR_TEST);
  row(22);
  glPopAttrib();
  row(42);
}

void ScissoredClear() {
  PixelProjection(64, 48);
  glClearColor(0.1f, 0.2f, 0.3f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glScissor(8, 6, 30, 20);
  glEnable(GL_SCISSOR_TEST);
  glClearColor(0.9f, 0.8f, 0.1f, 1);
  // Clearing obeys the scissor box, so only x 8 to 38 and y 6 to 26 turn yellow; the triangle is
  // cut to the same box.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glColor4f(0, 0, 1, 1);
  glBegin(GL_TRIANGLES);
  glVertex2f(0, 0);
  glVertex2f(64, 0);
  glVertex2f(32, 48);
  glEnd();
  // Left enabled, the test would also confine the clear at the start of the next case.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
}

// A picture copied to a texture and put back elsewhere, one texel a pixel, as the show keeps
// still backdrops.
void CopiedBack() {
  PixelProjection(64, 64);
  FlatFilled();
  // FlatFilled set a projection 96 units wide on this 64-pixel viewport, squeezing its picture to
  // two thirds. Setting it again makes one unit a pixel, as the 32-pixel quad needs to match its
  // 32 texels.
  PixelProjection(64, 64);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Takes the window pixels from (4, 4) up to, but not including, (36, 36), before the quad at
  // (30, 30) overlaps them.
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4, 4, 32, 32);
  glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  // Must have no effect under GL_REPLACE; if it were modulated in, the copy would come out at a
  // fifth of its brightness.
  glColor4f(0.2f, 0.2f, 0.2f, 0.2f);
  TexturedQuad(30, 30, 32);
  glPopAttrib();
  glDeleteTextures(1, &texture);
}

// Nested transforms through both stacks.
void MatrixStacks() {
  PixelProjection(64, 64);
  glShadeModel(GL_FLAT);
  glTranslated(32, 32, 0);
  for (int i = 0; i < 6; ++i) {
    glPushMatrix();
    glRotatef(60.0f * i, 0, 0, 1);
    glTranslatef(10, 0, 0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    // Applied before the glOrtho scaling, so it shifts by fractions of a pixel, up to 0.25 at i =
    // 5. A projection stack that fails to restore would let the shifts add up.
    glTranslatef(0.05f * i, 0, 0);
    glMatrixMode(GL_MODELVIEW);
    glBegin(GL_TRIANGLES);
    Coloured({{0, -4}, {18, 0}, {0, 4}}, i);
    glEnd();
    // Each pop acts on the selected stack, so the mode is switched for both, ending on modelview
    // for the next turn.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
  }
}

}  // namespace

// The sizes must match the projection a case sets for its units to be pixels.
const std::vector<Gl11Case>& Gl11Cases() {
  static const std::vector<Gl11Case> cases = {
      {"flat_filled", 96, 64, FlatFilled},
      {"smooth_filled", 64, 32, SmoothFilled},
      {"flat_lines", 64, 64, FlatLines},
      {"wide_lines", 128, 128, WideLines},
      {"points", 64, 32, Points},
      {"texture_environments", 128, 32, TextureEnvironments},
      {"perspective", 64, 64, Perspective},
      {"attrib_stack", 64, 64, AttribStack},
      {"scissored_clear", 64, 48, ScissoredClear},
      {"copied_back", 64, 64, CopiedBack},
      {"matrix_stacks", 64, 64, MatrixStacks},
  };
  return cases;
}

// Needs a current context with a framebuffer at least as large as the case. The rows come back
// bottom first.
std::vector<std::uint8_t> DrawGl11Case(const Gl11Case& c) {
  glViewport(0, 0, c.Width, c.Height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Undoes the GL_FLAT that cases such as FlatLines leave behind.
  glShadeModel(GL_SMOOTH);
  c.Draw();
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.Width) * c.Height * 4);
  // Four-byte pixels already fill aligned rows, so no padding is written and Width * Height * 4
  // bytes are enough.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, c.Width, c.Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}
