// The door and figure lines lie on the edges of their pictures, as the show draws them over
// each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "tools/common/image.h"
#include "tools/common/png_io.h"
#include "tools/strokes/anim_file.h"

namespace strokes_test {
namespace {

using namespace strokes;

// Luminance step across an edge, 0..1. The pictures' flat areas and soft shading stay far
// below it; the dark reveal inside the doorway is among the faintest edges that are drawn.
constexpr double kStrongEdge = 0.1;

std::string ResourcePath(const std::string& name) { return std::string(TROV_SOURCE_DIR) + "/resources/" + name; }

// Sobel gradient of the luminance, scaled so a clean step edge of height h reads about h.
std::vector<float> EdgeStrength(const Image& picture) {
  const auto luma = [&](int x, int y) {
    const Colour& p = picture.at(std::clamp(x, 0, picture.width - 1), std::clamp(y, 0, picture.height - 1));
    return 0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b;
  };
  std::vector<float> strength(picture.pixels.size());
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const float gx = luma(x + 1, y - 1) + 2 * luma(x + 1, y) + luma(x + 1, y + 1) - luma(x - 1, y - 1) -
                       2 * luma(x - 1, y) - luma(x - 1, y + 1);
      const float gy = luma(x - 1, y + 1) + 2 * luma(x, y + 1) + luma(x + 1, y + 1) - luma(x - 1, y - 1) -
                       2 * luma(x, y - 1) - luma(x + 1, y - 1);
      strength[static_cast<size_t>(y * picture.width + x)] = std::hypot(gx, gy) / 4;
    }
  return strength;
}

Image ReadPicture(const std::string& file) {
  const PngData png = ReadPng(ResourcePath(file));
  return FromBytes(png.width, png.height, png.colourType == 6 ? 4 : 3, png.samples);
}

struct PictureFit {
  Image picture;
  std::vector<float> strength;

  explicit PictureFit(const std::string& file) : picture(ReadPicture(file)), strength(EdgeStrength(picture)) {}

  bool NearEdge(double px, double py, double radius) const {
    for (int y = static_cast<int>(std::floor(py - radius)); y <= static_cast<int>(std::ceil(py + radius)); ++y)
      for (int x = static_cast<int>(std::floor(px - radius)); x <= static_cast<int>(std::ceil(px + radius)); ++x) {
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
        if (std::hypot(x + 0.5 - px, y + 0.5 - py) > radius) continue;
        if (strength[static_cast<size_t>(y * picture.width + x)] >= kStrongEdge) return true;
      }
    return false;
  }

  // Share of the strokes' points that the show draws, on average, within `radius` picture pixels
  // of a strong edge; the offset moves every point, to show the check tells a miss from a fit.
  double ShareOnEdges(const StrokeAnimation& anim, const std::vector<Stroke>& strokes, double jitter, double radius,
                      double offsetX = 0.0, double offsetY = 0.0) const {
    int near = 0, all = 0;
    const double scale = static_cast<double>(picture.width) / anim.width;
    for (const Stroke& stroke : strokes)
      for (const GridPoint& p : stroke) {
        ++all;
        near += NearEdge((p.x + jitter / 2) * scale + offsetX, (p.y + jitter / 2) * scale + offsetY, radius);
      }
    return static_cast<double>(near) / all;
  }
};

TEST(PictureFit, DoorLinesOfThePicturesPoseLieOnItsEdges) {
  const PictureFit fit("door.png");
  const StrokeAnimation door = ReadAnimationFile(ResourcePath("door.anim"));
  const Frame& pose = door.frames.at(4);
  EXPECT_GE(fit.ShareOnEdges(door, pose, 1.0, 2.5), 0.9);
  EXPECT_LT(fit.ShareOnEdges(door, pose, 1.0, 2.5, 9.0, 7.0), 0.7) << "the check should notice lines off the picture";
}

TEST(PictureFit, FigureOutlineAndFaceOfThePicturesPoseLieOnItsEdges) {
  const PictureFit fit("figure.png");
  const StrokeAnimation figure = ReadAnimationFile(ResourcePath("figure.anim"));
  const Frame& pose = figure.frames.at(0);
  ASSERT_EQ(pose.size(), 5u);
  const std::vector<Stroke> outlineAndEyes(pose.begin(), pose.begin() + 3);
  EXPECT_GE(fit.ShareOnEdges(figure, outlineAndEyes, 1.0, 2.5), 0.9);
  EXPECT_LT(fit.ShareOnEdges(figure, outlineAndEyes, 1.0, 2.5, 9.0, 7.0), 0.7);
  // The smile and the sprout are centre lines of painted strokes up to 13 pixels wide.
  const std::vector<Stroke> smileAndSprout(pose.begin() + 3, pose.end());
  EXPECT_GE(fit.ShareOnEdges(figure, smileAndSprout, 1.0, 7.0), 0.9);
}

}  // namespace
}  // namespace strokes_test
