// The window icon: the show's open door, small. The door's own geometry, cropped to the frame
// and leaf and drawn with bold flat colours and a dark rim so it still reads at 16 pixels.
#include <cstring>

#include "tools/common/png_io.h"
#include "tools/pictures/pictures.h"
#include "tools/shapes/door_shape.h"
#include "tools/shapes/raster.h"

namespace pictures {
namespace {

// The part of the door picture that the icon shows, in the picture's normalised coordinates.
constexpr double kCropLeft = 0.1, kCropTop = 0.12, kCropSize = 0.76;

void PutLe16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

}  // namespace

Image IconImage(int size) {
  const Affine toIcon =
      Affine::Translate(-kCropLeft, -kCropTop).Then(Affine::Scale(size / kCropSize, size / kCropSize));
  const shapes::DoorLayout& d = shapes::Door();
  const shapes::DoorLeafShape leaf = shapes::DoorLeaf(1);
  const double fw = d.frameWidth * 1.6;
  const Polyline frame = {{d.openingLeft - fw, d.floorY + 0.03},
                          {d.openingLeft - fw, d.openingTop - fw},
                          {d.openingRight + fw, d.openingTop - fw},
                          {d.openingRight + fw, d.floorY + 0.03}};
  const Polyline opening = {{d.openingLeft, d.floorY},
                            {d.openingLeft, d.openingTop},
                            {d.openingRight, d.openingTop},
                            {d.openingRight, d.floorY}};
  const double rim = size <= 16 ? 1.0 : 1.6;
  Image image(size, size, {0, 0, 0, 0});
  auto fill = [&](const Polyline& p) { return Rasterise({Transform(p, toIcon)}, size, size); };
  auto outline = [&](const Polyline& p) { return Rasterise(Stroke(Transform(p, toIcon), 2 * rim, true), size, size); };
  Paint(image, outline(frame), Hex(0x101010));
  Paint(image, fill(frame), Hex(0xFFFFFF));
  Paint(image, fill(opening), Hex(0x101010));
  Paint(image, outline(leaf.Silhouette()), Hex(0x101010));
  Paint(image, fill(leaf.Silhouette()), Hex(0xF07A1E));
  if (size > 16) Paint(image, fill(leaf.handle), Hex(0xFFFFFF));
  return image;
}

// ICONDIR, one ICONDIRENTRY per image, then the images, each a whole PNG file.
std::vector<uint8_t> IconFile() {
  const int sizes[] = {32, 16};
  std::vector<std::vector<uint8_t>> pngs;
  for (int size : sizes) pngs.push_back(EncodePng(size, size, 4, ToBytes(IconImage(size), 4)));
  std::vector<uint8_t> out;
  PutLe16(out, 0);
  PutLe16(out, 1);
  PutLe16(out, uint16_t(pngs.size()));
  uint32_t offset = uint32_t(6 + 16 * pngs.size());
  for (size_t i = 0; i < pngs.size(); ++i) {
    out.push_back(uint8_t(sizes[i]));
    out.push_back(uint8_t(sizes[i]));
    out.push_back(0);  // no palette
    out.push_back(0);
    PutLe16(out, 1);   // colour planes
    PutLe16(out, 32);  // bits per pixel
    PutLe32(out, uint32_t(pngs[i].size()));
    PutLe32(out, offset);
    offset += uint32_t(pngs[i].size());
  }
  for (const auto& png : pngs) out.insert(out.end(), png.begin(), png.end());
  return out;
}

}  // namespace pictures
