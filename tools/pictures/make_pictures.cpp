// make_pictures <outdir> [--sheet <file.png>] [--only <file>]
// Writes every picture of the show into <outdir>; the same run always writes the same bytes.
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tools/pictures/contact_sheet.h"
#include "tools/pictures/pictures.h"
#include "tools/pictures/png_io.h"

namespace {

using namespace pictures;

constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Named after the size, as the build installs them into the icon theme.
std::string DesktopIconFile(int size) { return "icon_" + std::to_string(size) + ".png"; }

struct Output {
  std::string file;
  int channels;
  std::function<Image()> make;
};

void WriteImage(const std::string& path, const Image& image, int channels) {
  WritePng(path, image.width, image.height, channels, ToBytes(image, channels));
}

int Run(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_pictures <outdir> [--sheet <file.png>] [--only <file>]\n");
    return 2;
  }
  const std::string outdir = argv[1];
  std::string sheetPath, only;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--sheet") sheetPath = argv[i + 1];
    else if (flag == "--only") only = argv[i + 1];
    else {
      std::fprintf(stderr, "unknown option %s\n", flag.c_str());
      return 2;
    }
  }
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
  if (only.empty() || only == "icon.ico") {
    const std::vector<uint8_t> icon = IconFile();
    std::ofstream file(outdir + "/icon.ico", std::ios::binary);
    file.write(reinterpret_cast<const char*>(icon.data()), std::streamsize(icon.size()));
    if (!file) throw std::runtime_error("cannot write icon.ico");
    sheet.push_back({"icon.ico 32", IconImage(32)});
    sheet.push_back({"icon.ico 16", IconImage(16)});
  }
  if (!sheetPath.empty()) WriteImage(sheetPath, ContactSheet(sheet), 3);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_pictures: %s\n", e.what());
    return 1;
  }
}
