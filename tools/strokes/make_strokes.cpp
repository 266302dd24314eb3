// Writes the show's four stroke animations into the given folder.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/shapes/hershey_font.h"
#include "tools/strokes/anim_file.h"
#include "tools/strokes/credits.h"
#include "tools/strokes/door_anim.h"
#include "tools/strokes/figure_anim.h"
#include "tools/strokes/greetings.h"

// Each animation is made and written before the next begins, so a failure leaves the earlier files
// in place. The exit code is 2 for a wrong argument count and 1 for an exception.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_strokes <outdir>\n");
    return 2;
  }
  try {
    const std::string out = argv[1];
    // Loaded ahead of the first write, so a font that cannot be read stops the run with no file
    // written.
    const shapes::HersheyFont font = shapes::LoadHersheyFont(shapes::kSimplexRomanPath);
    strokes::WriteAnimationFile(out + "/greetings.anim", strokes::MakeGreetings(font));
    strokes::WriteAnimationFile(out + "/credits.anim", strokes::MakeCredits(font));
    strokes::WriteAnimationFile(out + "/door.anim", strokes::MakeDoor());
    strokes::WriteAnimationFile(out + "/figure.anim", strokes::MakeFigure());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_strokes: %s\n", e.what());
    return 1;
  }
  return 0;
}
