// Draws the committed stroke animations onto preview sheets: every frame of the door and the
// figure (over their pictures when those exist), the greetings and credits pages at the size the
// show draws them, with the steps in which they are written.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "tools/common/image.h"
#include "tools/common/png_io.h"
#include "tools/common/seeded_random.h"
#include "tools/strokes/anim_file.h"
#include "tools/strokes/frame_painter.h"

namespace {

using namespace strokes;

const Colour kBlack{0, 0, 0, 1};
// The show draws the 256 grid about 580 pixels tall.
constexpr int kShowSize = 580;

// The picture dimmed, under the lines drawn over it.
void PastePicture(Image& canvas, const Image& picture, int left, int top, float dim) {
  // Copies pixel for pixel without clipping, so the whole picture has to fit on the canvas at this
  // position.
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const Colour& c = picture.at(x, y);
      canvas.at(left + x, top + y) = {c.r * dim, c.g * dim, c.b * dim, 1};
    }
}

// The upper part shows the last frame twice, with jitter on the left and without on the right.
// Below it are two rows of eight thumbnails, whose 8 * 145 = 1160 pixels match the two large
// views. The animation needs at least one frame.
void PreviewLettering(const std::string& resources, const std::string& out, const std::string& name, double jitter) {
  const StrokeAnimation anim = ReadAnimationFile(resources + "/" + name + ".anim");
  const int thumb = 145, steps = 8;
  Image canvas(kShowSize * 2, kShowSize + thumb * 2, kBlack);
  // The constant seed makes the sheet repeatable. All views draw from this one generator in turn,
  // so adding a view changes the jitter of those after it.
  SeededRandom rng(7);
  const int last = static_cast<int>(anim.frames.size()) - 1;
  PaintFrame(canvas, anim, last, {.x = 0, .y = 0, .size = kShowSize, .jitter = jitter}, rng);
  PaintFrame(canvas, anim, last, {.x = kShowSize, .y = 0, .size = kShowSize, .jitter = 0.0}, rng);
  const int points = FramePointCount(anim.frames.back());
  for (int k = 0; k < steps * 2; ++k) {
    FrameView view{.x = (k % steps) * thumb,
                   .y = kShowSize + (k / steps) * thumb,
                   .size = thumb,
                   .lineWidth = 1.0,
                   .jitter = jitter};
    int frame = last;
    // With 1025 frames the thumbnails show frames 64, 128 and so on up to 1024. A single-frame
    // animation is built up by the point limit instead: of 320 points, the first thumbnail stops
    // after the stroke that reaches 20.
    if (anim.frames.size() > 1) frame = (k + 1) * last / (steps * 2);
    else view.pointLimit = (k + 1) * points / (steps * 2);
    PaintFrame(canvas, anim, frame, view, rng);
  }
  WritePng(out + "/strokes_" + name + ".png", canvas.width, canvas.height, 3, ToBytes(canvas, 3));
}

// Lays the frames out in one row, a column each, and repeats them in a second row over the picture
// if there is one. The "strokes_" prefix keeps the sheet from overwriting the picture when both
// folders are the same.
void PreviewCycle(const std::string& resources, const std::string& out, const std::string& name, int cell) {
  const StrokeAnimation anim = ReadAnimationFile(resources + "/" + name + ".anim");
  const int frames = static_cast<int>(anim.frames.size());
  const std::string picturePath = resources + "/" + name + ".png";
  const bool withPicture = std::filesystem::exists(picturePath);
  Image canvas(cell * frames, cell * (withPicture ? 2 : 1), kBlack);
  SeededRandom rng(11);
  for (int f = 0; f < frames; ++f)
    PaintFrame(canvas, anim, f, {.x = f * cell, .y = 0, .size = cell, .lineWidth = 1.0, .jitter = 1.0}, rng);
  if (withPicture) {
    const PngData png = ReadPng(picturePath);
    // PNG colour type 6 is RGBA; other pictures are read as three channels, so they have to be
    // plain RGB.
    const Image picture =
        Resize(FromBytes(png.width, png.height, png.colourType == 6 ? 4 : 3, png.samples), cell, cell);
    for (int f = 0; f < frames; ++f) {
      // The picture replaces what is in its cell, so it has to go down before the lines.
      PastePicture(canvas, picture, f * cell, cell, 0.6f);
      PaintFrame(canvas, anim, f, {.x = f * cell, .y = cell, .size = cell, .lineWidth = 1.3, .jitter = 1.0}, rng);
    }
  }
  WritePng(out + "/strokes_" + name + ".png", canvas.width, canvas.height, 3, ToBytes(canvas, 3));
}

}  // namespace

// Animations whose files are absent are skipped without an error, so a partly filled folder still
// gives its sheets and exit code 0.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: preview_strokes <resources dir> <out dir>\n");
    return 2;
  }
  const std::string resources = argv[1], out = argv[2];
  try {
    for (const char* name : {"greetings", "credits"})
      if (std::filesystem::exists(resources + "/" + name + ".anim")) PreviewLettering(resources, out, name, 1.75);
    if (std::filesystem::exists(resources + "/door.anim")) PreviewCycle(resources, out, "door", 256);
    if (std::filesystem::exists(resources + "/figure.anim")) PreviewCycle(resources, out, "figure", 180);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "preview_strokes: %s\n", e.what());
    return 1;
  }
  return 0;
}
