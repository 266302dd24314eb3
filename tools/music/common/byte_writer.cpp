/*
 * Saves bytes to a file, replacing its contents, and reports success.
 */
#include "tools/music/common/byte_writer.h"

#include <cstdio>

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing comes first, so it happens even after a short write; its flush can fail too.
  return std::fclose(file) == 0 && written;
}
