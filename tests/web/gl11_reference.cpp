// Draws every case of gl11_cases.h through Mesa's own OpenGL and writes each picture, as
// glReadPixels gives it in RGBA, to <folder>/<case>.rgba.
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/web/egl_context.h"
#include "tests/web/gl11_cases.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gl11_reference FOLDER\n");
    return 2;
  }
  const EglContext context(EglContext::Api::DesktopGl, 256, 256);
  if (!context.Failure().empty()) {
    std::fprintf(stderr, "gl11_reference: %s\n", context.Failure().c_str());
    return 1;
  }
  for (const Gl11Case& c : Gl11Cases()) {
    const auto pixels = DrawGl11Case(c);
    std::ofstream out(std::string(argv[1]) + "/" + c.Name + ".rgba", std::ios::binary);
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    if (!out) return 1;
  }
  return 0;
}
