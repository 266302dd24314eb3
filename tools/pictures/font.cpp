/*
 * Turns text into polygons through FreeType, in unscaled font units with y pointing down. Text
 * walks the string, and for each letter adds kerning, takes the outline from Glyph, shifts it to
 * the pen and moves on by Advance. Glyph has FreeType replay the outline through the four
 * callbacks, which build one polyline per contour in a Flattener. Callers choose the size
 * afterwards, by dividing by CapHeight or with FitInto.
 */
#include "tools/pictures/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <stdexcept>

namespace pictures {
namespace {

constexpr int kCurveSteps = 12;

struct Flattener {
  Shape shape;
  // The last point reached, kept because the curve callbacks receive only control and end points.
  Point pen;
};

// FreeType's y points up and the pictures' down, hence the sign.
Point ToPoint(const FT_Vector* v) { return {double(v->x), -double(v->y)}; }

int MoveTo(const FT_Vector* to, void* user) {
  auto* f = static_cast<Flattener*>(user);
  // Starts a new contour; the other callbacks append to the last one, so they rely on this having
  // run first.
  f->shape.emplace_back();
  f->pen = ToPoint(to);
  f->shape.back().push_back(f->pen);
  // Zero lets the decomposition continue; any other value would stop it.
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  auto* f = static_cast<Flattener*>(user);
  f->pen = ToPoint(to);
  f->shape.back().push_back(f->pen);
  return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* f = static_cast<Flattener*>(user);
  const Point a = f->pen, b = ToPoint(control), c = ToPoint(to);
  // Starts at 1 because the start point is already in the polyline; at step 12, t is 1 and the
  // curve ends on c.
  for (int i = 1; i <= kCurveSteps; ++i) {
    const double t = double(i) / kCurveSteps, u = 1 - t;
    f->shape.back().push_back(
        {u * u * a.x + 2 * u * t * b.x + t * t * c.x, u * u * a.y + 2 * u * t * b.y + t * t * c.y});
  }
  f->pen = c;
  return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* f = static_cast<Flattener*>(user);
  const Point a = f->pen, b = ToPoint(c1), c = ToPoint(c2), d = ToPoint(to);
  for (int i = 1; i <= kCurveSteps; ++i) {
    const double t = double(i) / kCurveSteps, u = 1 - t;
    const double wa = u * u * u, wb = 3 * u * u * t, wc = 3 * u * t * t, wd = t * t * t;
    f->shape.back().push_back({wa * a.x + wb * b.x + wc * c.x + wd * d.x, wa * a.y + wb * b.y + wc * c.y + wd * d.y});
  }
  f->pen = d;
  return 0;
}

}  // namespace

struct Font::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

Font::Font(const std::string& path) : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->library)) throw std::runtime_error("FreeType: cannot start");
  if (FT_New_Face(impl_->library, path.c_str(), 0, &impl_->face)) {
    // The destructor does not run when a constructor throws, so the library is released here.
    FT_Done_FreeType(impl_->library);
    throw std::runtime_error("FreeType: cannot open " + path);
  }
}

Font::~Font() {
  // The face belongs to the library and goes first.
  FT_Done_Face(impl_->face);
  FT_Done_FreeType(impl_->library);
}

Shape Font::Glyph(char letter) const {
  FT_Face face = impl_->face;
  // The cast keeps bytes above 127 from turning into huge character codes. Each byte is looked up
  // as one character.
  if (FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(letter)), FT_LOAD_NO_SCALE)) {
    throw std::runtime_error(std::string("FreeType: no glyph for ") + letter);
  }
  FT_Outline_Funcs funcs{};
  funcs.move_to = MoveTo;
  funcs.line_to = LineTo;
  funcs.conic_to = ConicTo;
  funcs.cubic_to = CubicTo;
  Flattener flattener;
  FT_Outline_Decompose(&face->glyph->outline, &funcs, &flattener);
  return flattener.shape;
}

double Font::Advance(char letter) const {
  FT_Load_Char(impl_->face, FT_ULong(static_cast<unsigned char>(letter)), FT_LOAD_NO_SCALE);
  return double(impl_->face->glyph->advance.x);
}

double Font::CapHeight() const {
  const Bounds b = BoundsOf(Glyph('H'));
  return b.bottom - b.top;
}

Shape Font::Text(const std::string& text, double tracking) const {
  Shape shape;
  double pen = 0;
  FT_UInt previous = 0;
  for (char letter : text) {
    const FT_UInt index = FT_Get_Char_Index(impl_->face, FT_ULong(static_cast<unsigned char>(letter)));
    // Index 0 stands for no previous letter, so the first one gets no kerning.
    if (previous && FT_HAS_KERNING(impl_->face)) {
      FT_Vector kern;
      FT_Get_Kerning(impl_->face, previous, index, FT_KERNING_UNSCALED, &kern);
      pen += double(kern.x);
    }
    Append(shape, Transform(Glyph(letter), Affine::Translate(pen, 0)));
    pen += Advance(letter) + tracking;
    previous = index;
  }
  return shape;
}

// Width and height are scaled separately, so proportions can change: 1000x500 into 124x70 uses
// 0.124 and 0.14. The shape's bounds must not be flat, as both extents are divisors.
Shape FitInto(const Shape& shape, double left, double top, double width, double height) {
  const Bounds b = BoundsOf(shape);
  const Affine t = Affine::Translate(-b.left, -b.top)
                       .Then(Affine::Scale(width / (b.right - b.left), height / (b.bottom - b.top)))
                       .Then(Affine::Translate(left, top));
  return Transform(shape, t);
}

}  // namespace pictures
