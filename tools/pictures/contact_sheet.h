#pragma once
// One picture with every generated picture, downscaled and labelled, for reviewing the set.

#include <string>
#include <vector>

#include "tools/pictures/image.h"

namespace pictures {

struct SheetEntry {
  std::string label;
  Image image;
};

Image ContactSheet(const std::vector<SheetEntry>& entries);

}  // namespace pictures
