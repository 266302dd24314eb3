#pragma once
// Every picture of the show, each made by its own module.

#include <cstdint>
#include <vector>

#include "tools/common/image.h"
#include "tools/shapes/raster.h"

namespace pictures {

// Every picture is drawn from shapes.
using namespace shapes;

Image DoorPicture();      // 512 x 512, opaque
Image FigurePicture();    // 512 x 512, opaque
Image LogoPicture();      // 512 x 512, transparent background
Image WildLogoPicture();  // 1024 x 1024, opaque
Image TitlePicture();     // 512 x 512, opaque
Image BlurredTitle(const Image& title);
Image PolePicture();              // 1024 x 1024, opaque
Image DialogPicture();            // 625 x 500, opaque
std::vector<uint8_t> IconFile();  // .ico with 32 x 32 and 16 x 16 PNG images
Image IconImage(int size);

}  // namespace pictures
