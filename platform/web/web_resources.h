#pragma once
// The show's resources in a browser: the page loads them as one data file, trov.data, and hands
// its bytes to the program (AdoptWebResources) before the show starts. A generated table gives
// each resource's place in it.
#include <cstdint>

struct WebResource {
  const char* Name;  // UTF-8
  std::uint32_t Offset, Size;
};

// Generated, closed by an entry whose Name is null; the data file is kWebResourceBytes long.
extern const WebResource kWebResources[];
extern const std::uint32_t kWebResourceBytes;

extern "C" {
// Takes a block of `size` bytes from malloc holding the data file, which then lives as long as the
// program. Returns 0 (and frees nothing) when its size is not the table's: a data file of
// another build.
int AdoptWebResources(std::uint8_t* data, std::uint32_t size);
}
