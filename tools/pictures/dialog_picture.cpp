// The setup dialog's background: an orange field with stars and spatter, a calm white panel
// under the controls, a black poster with upside-down lettering and the group's name.
#include <cmath>
#include <numbers>

#include "tools/common/seeded_random.h"
#include "tools/pictures/font.h"
#include "tools/pictures/fonts.h"
#include "tools/pictures/pictures.h"
#include "tools/shapes/raster.h"

namespace pictures {
namespace {

constexpr int kWidth = 625, kHeight = 500;
const Colour kOrange = Hex(0xF07A1E), kWhite = Hex(0xFFFFFF), kBlack = Hex(0x0E0E0E);

// Masks span the whole canvas, so shapes are given in picture pixels.
Mask Fill(const Shape& shape) { return Rasterise(shape, kWidth, kHeight); }

// Ten corners, 36 degrees apart, alternate between the outer radius and 0.42 of it. The last term,
// minus a quarter turn, points the first tip upwards at rotation 0, as y grows downward.
Shape Star(Point centre, double outer, double rotation) {
  Polyline star;
  for (int i = 0; i < 10; ++i) {
    const double a = rotation + std::numbers::pi * i / 5 - std::numbers::pi / 2;
    const double r = i % 2 ? outer * 0.42 : outer;
    star.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
  }
  return {star};
}

// A rectangle turned by `degrees` about its centre.
Polyline TiltedRect(double left, double top, double right, double bottom, double degrees) {
  const Point c{(left + right) / 2, (top + bottom) / 2};
  // The turn is about the origin, so the centre is moved there first and back afterwards.
  const Affine turn = Affine::Translate(-c.x, -c.y)
                          .Then(Affine::Rotate(degrees * std::numbers::pi / 180))
                          .Then(Affine::Translate(c.x, c.y));
  return Transform(Polyline{{left, top}, {right, top}, {right, bottom}, {left, bottom}}, turn);
}

void PaintStars(Image& image) {
  SeededRandom random(0x57A25);
  Shape stars;
  // The step depends on each star's size, so the body advances x: size 10 with a gap of 20 moves
  // on by 34 pixels.
  for (double x = 14; x < kWidth;) {
    const double size = random.Range(5, 17);
    // Stars larger than 12 hang 12 lower. One of size 17 then has its centre at 24 or below, which
    // keeps its tips clear of the top edge.
    Append(stars, Star({x, random.Range(12, 30) + (size > 12 ? 12 : 0)}, size, random.Range(0, 1.2)));
    x += size * 1.4 + random.Range(10, 30);
  }
  Paint(image, Fill(stars), kWhite);
}

void PaintSpatter(Image& image) {
  SeededRandom random(0x5BA77E);
  Shape drops;
  for (int i = 0; i < 420; ++i) {
    // Denser and larger towards the bottom edge.
    const double depth = std::pow(random.Uniform(), 2.2);
    // The power 2.2 bunches depth near 0: a draw of 0.5 gives about 0.22, so y is about 480, and
    // half the drops land below that. The highest reach about 394.
    const double y = kHeight + 4 - depth * 110;
    // Radii run from 0.6 to 4.2 and shrink with depth; about one drop in 25 is made 2.5 times
    // larger.
    const double r = (0.6 + 3.6 * (1 - depth) * random.Uniform()) * (random.Uniform() < 0.04 ? 2.5 : 1);
    Append(drops, Circle({random.Range(-5, kWidth + 5), y}, r));
  }
  Paint(image, Fill(drops), kWhite);
}

void PaintPanel(Image& image) {
  const Polyline panel = TiltedRect(77, 145, 404, 362, -1.6);
  // The shadow goes down before the panel, which then hides all of it but the blurred rim at the
  // offset sides.
  Paint(image, GaussianBlur(Fill(Shape{Transform(panel, Affine::Translate(7, 8))}), 5), Hex(0x7A3405, 0.45f));
  Paint(image, Fill({panel}), kWhite);
  const Font font(kGothicDemi);
  const double scale = 17.0 / font.CapHeight();
  // The text is scaled to 17-pixel capitals, then turned about its own pen start by the panel's
  // angle, and only then moved; another order would swing it away from (111, 178).
  const Shape heading = Transform(font.Text("THE TROV", 40), Affine::Scale(scale, scale)
                                                                 .Then(Affine::Rotate(-1.6 * std::numbers::pi / 180))
                                                                 .Then(Affine::Translate(111, 178)));
  Paint(image, Fill(heading), kBlack);
  // This rule turns about its own centre, not the heading's start, but by the same angle, so the
  // two stay parallel.
  Paint(image, Fill({TiltedRect(111, 183.5, 388, 185.5, -1.6)}), kOrange);
}

void PaintPoster(Image& image) {
  const Polyline poster = TiltedRect(438, 70, 598, 392, 2.2);
  Paint(image, GaussianBlur(Fill(Shape{Transform(poster, Affine::Translate(6, 7))}), 4), Hex(0x7A3405, 0.5f));
  Paint(image, Fill({poster}), kBlack);
  // The lettering is printed upside down, as if the poster had been pinned up the wrong way.
  const Font bold(kGothicDemi), book(kGothicBook);
  Shape lettering;
  // These boxes are laid out for upright reading and turned over below: "THE", at y 92 to 144,
  // ends up at about 318 to 370.
  Append(lettering, FitInto(bold.Text("THE"), 462, 92, 112, 52));
  Append(lettering, FitInto(bold.Text("TROV"), 456, 152, 124, 70));
  Shape small;
  Append(small, FitInto(book.Text("A VORKLAN DEMO", 30), 460, 240, 116, 11));
  Append(small, FitInto(book.Text("140 BEATS PER MINUTE", 30), 460, 262, 116, 9));
  // This is the centre of the poster rectangle: (438 + 598) / 2 and (70 + 392) / 2. Change them
  // together, or the half turn carries the lettering off the poster.
  const Point c{518, 231};
  // Half a turn plus the poster's own 2.2 degrees, so the lines stay parallel to its edges.
  const Affine flip = Affine::Translate(-c.x, -c.y)
                          .Then(Affine::Rotate(std::numbers::pi + 2.2 * std::numbers::pi / 180))
                          .Then(Affine::Translate(c.x, c.y));
  Paint(image, Fill(Transform(lettering, flip)), kWhite);
  Paint(image, Fill(Transform(small, flip)), kOrange);
  Paint(image, Fill(Transform(Circle({518, 310}, 26), flip)), kOrange);
  // Shares the disc's centre and has to follow it, being drawn on top.
  Paint(image, Fill(Transform(Star({518, 310}, 18, 0.2), flip)), kBlack);
}

void PaintName(Image& image) {
  const Font font(kGothicDemi);
  Paint(image, Fill(FitInto(font.Text("VORKLAN", 20), 428, 424, 176, 34)), kBlack);
}

}  // namespace

Image DialogPicture() {
  // Later layers cover earlier ones. The name lies within the band of drops, so it must come after
  // them or white would spot the letters.
  Image image(kWidth, kHeight, kOrange);
  PaintStars(image);
  PaintSpatter(image);
  PaintPanel(image);
  PaintPoster(image);
  PaintName(image);
  return image;
}

}  // namespace pictures
