// Writes the loader tune: make_loader_tune <output.xm>
#include <cstdio>

#include "tools/music/common/byte_writer.h"
#include "tools/music/xm/loader_tune.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output.xm>\n", argv[0]);
    return 2;
  }
  // The module is serialised before WriteFileBytes is called, so an exception from SerializeXm
  // leaves the output path untouched.
  if (!WriteFileBytes(argv[1], SerializeXm(ComposeLoaderTune()))) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
