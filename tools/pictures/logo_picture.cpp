// The group's logo for the pole scene, where it is squeezed into a 50 x 550 strip: the letters
// are stacked and drawn about eleven times wider than tall here so they look upright there.
#include <string>

#include "tools/pictures/font.h"
#include "tools/pictures/fonts.h"
#include "tools/pictures/pictures.h"
#include "tools/shapes/raster.h"

namespace pictures {
namespace {

constexpr int kSize = 512;
constexpr double kLeft = 48, kWidth = 400, kRowGap = 13;
// On screen one texel across is ~0.1 px and one down ~1.07 px: a shadow of a few screen pixels.
constexpr double kShadowX = 34, kShadowY = 4;

Shape StackedLetters() {
  const Font font(kGothicDemi);
  const std::string name = "VORKLAN";
  const double row = double(kSize) / name.size();
  Shape letters;
  for (size_t i = 0; i < name.size(); ++i) {
    Append(letters, FitInto(font.Glyph(name[i]), kLeft, i * row + kRowGap / 2, kWidth, row - kRowGap));
  }
  return letters;
}

// Transparent pixels take the colour of the nearest painted ones, so linear filtering at the
// letters' edges blends towards their own colour instead of towards black.
void BleedColour(Image& image) {
  Image premultiplied = image;
  for (Colour& c : premultiplied.pixels) c = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
  const Image spread = GaussianBlur(premultiplied, 6);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    Colour& c = image.pixels[i];
    const Colour& s = spread.pixels[i];
    if (c.a == 0 && s.a > 1e-6f) c = {s.r / s.a, s.g / s.a, s.b / s.a, 0};
  }
}

}  // namespace

Image LogoPicture() {
  Image image(kSize, kSize, {1, 1, 1, 0});
  const Shape letters = StackedLetters();
  Paint(image, Rasterise(Transform(letters, Affine::Translate(kShadowX, kShadowY)), kSize, kSize), Hex(0xF07A1E));
  Paint(image, Rasterise(letters, kSize, kSize), Hex(0xFFFFFF));
  for (Colour& c : image.pixels) {
    if (c.a < 1.f / 512) c = {1, 1, 1, 0};
  }
  BleedColour(image);
  return image;
}

}  // namespace pictures
