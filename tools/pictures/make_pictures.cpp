// make_pictures <outdir> [--sheet <file.png>] [--only <file>]
// Writes every picture of the show into <outdir>; the same run always writes the same bytes.
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tools/common/contact_sheet.h"
#include "tools/common/png_io.h"
#include "tools/pictures/pictures.h"

namespace {

using namespace pictures;

// Run turns each size into one 4-channel output, so a size added here yields another file without
// further changes.
constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Named after the size, as the build installs them into the icon theme.
std::string DesktopIconFile(int size) { return "icon_" + std::to_string(size) + ".png"; }

// The picture is held as a function and drawn only when Run reaches it, so --only skips the work
// for the other files. A channel count of 4 keeps the alpha and 3 leaves it out.
struct Output {
  std::string file;
  int channels;
  std::function<Image()> make;
};

// The same channel count goes to ToBytes and WritePng, because the byte layout has to match what
// the PNG declares.
void WriteImage(const std::string& path, const Image& image, int channels) {
  WritePng(path, image.width, image.height, channels, ToBytes(image, channels));
}

struct SheetEntry {
  std::string label;
  Image image;
};

// Every picture on one sheet for review, transparent ones over a checkerboard.
void WriteSheet(const std::string& path, const std::vector<SheetEntry>& entries) {
  constexpr int kColumns = 4, kCell = 256;
  // Rounds the row count up, so a part-filled last row still gets its cells: a full run's 10
  // entries give (10 + 3) / 4 = 3 rows.
  ContactSheet sheet(kColumns, (static_cast<int>(entries.size()) + kColumns - 1) / kColumns, kCell, kCell);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Image flat = entries[i].image;
    for (int y = 0; y < flat.height; ++y) {
      for (int x = 0; x < flat.width; ++x) {
        const Colour checker = (x / 8 + y / 8) % 2 ? Hex(0x9A9A9A) : Hex(0x6E6E6E);
        // Alpha is the blend weight, so the result is opaque and can go to the sheet as 3
        // channels.
        flat.at(x, y) = Mix(checker, flat.at(x, y), flat.at(x, y).a);
      }
    }
    sheet.Place(static_cast<int>(i), ToBytes(flat, 3), flat.width, flat.height, entries[i].label);
  }
  WritePng(path, sheet.Width(), sheet.Height(), 3, sheet.Pixels());
}

int Run(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_pictures <outdir> [--sheet <file.png>] [--only <file>]\n");
    return 2;
  }
  const std::string outdir = argv[1];
  std::string sheetPath, only;
  // Options come as flag and value, hence the step of two; a repeated flag replaces its earlier
  // value.
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--sheet") sheetPath = argv[i + 1];
    else if (flag == "--only") only = argv[i + 1];
    else {
      std::fprintf(stderr, "unknown option %s\n", flag.c_str());
      return 2;
    }
  }
  // Drawn at most once and shared by title.png and title_blurred.png; width 0 means not drawn yet.
  // The lambdas hold it by reference, so it must outlive outputs.
  Image title;
  auto sharpTitle = [&] {
    if (title.width == 0) title = TitlePicture();
    return title;
  };
  std::vector<Output> outputs = {
      {"pole.png", 3, PolePicture},
      {"logo.png", 4, LogoPicture},
      {"wild_logo.png", 4, WildLogoPicture},
      {"title.png", 3, sharpTitle},
      {"title_blurred.png", 3, [&] { return BlurredTitle(sharpTitle()); }},
      {"door.png", 3, DoorPicture},
      {"figure.png", 3, FigurePicture},
      {"dialog.png", 3, DialogPicture},
  };
  // The desktop's icon, at the sizes of its hicolor theme.
  for (int size : kDesktopIconSizes) outputs.push_back({DesktopIconFile(size), 4, [size] { return IconImage(size); }});
  std::vector<SheetEntry> sheet;
  for (const Output& out : outputs) {
    if (!only.empty() && only != out.file) continue;
    const Image image = out.make();
    WriteImage(outdir + "/" + out.file, image, out.channels);
    if (!out.file.starts_with("icon_")) sheet.push_back({out.file, image});
  }
  // Kept out of the table because IconFile returns finished file bytes, not an Image to encode.
  if (only.empty() || only == "icon.ico") {
    const std::vector<uint8_t> icon = IconFile();
    std::ofstream file(outdir + "/icon.ico", std::ios::binary);
    file.write(reinterpret_cast<const char*>(icon.data()), std::streamsize(icon.size()));
    // A failed open also ends here, since writing to a failed stream leaves it failed.
    if (!file) throw std::runtime_error("cannot write icon.ico");
    sheet.push_back({"icon.ico 32", IconImage(32)});
    sheet.push_back({"icon.ico 16", IconImage(16)});
  }
  if (!sheetPath.empty()) WriteSheet(sheetPath, sheet);
  return 0;
}

}  // namespace

// Exit codes: 0 for success, 1 for an exception, 2 for bad arguments.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_pictures: %s\n", e.what());
    return 1;
  }
}
