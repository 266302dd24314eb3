/*
 * Decodes a whole file in one call into two vectors of floats, one for each side, and reports
 * success through the ok flag.
 */
#pragma once
// The main music as a player hears it: decoded by libmpg123 with gapless trimming.

#include <mpg123.h>

#include <string>
#include <vector>

struct DecodedMp3 {
  bool ok = false;
  long rate = 0;
  int channels = 0;
  mpg123_frameinfo2 firstFrame{};
  std::vector<float> left, right;
};

inline DecodedMp3 DecodeMp3(const std::string& path) {
  DecodedMp3 result;
  mpg123_handle* handle = mpg123_new(nullptr, nullptr);
  if (!handle) return result;
  mpg123_param(handle, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
  mpg123_format_none(handle);
  // With all other formats cleared just before, libmpg123 has to deliver 44.1 kHz stereo floats,
  // which the pairwise split below relies on.
  mpg123_format(handle, 44100, MPG123_STEREO, MPG123_ENC_FLOAT_32);
  int encoding = 0;
  if (mpg123_open(handle, path.c_str()) == MPG123_OK &&
      mpg123_getformat(handle, &result.rate, &result.channels, &encoding) == MPG123_OK &&
      mpg123_info(handle, &result.firstFrame) == MPG123_OK) {
    std::vector<float> chunk(16384);
    size_t bytes = 0;
    int status = MPG123_OK;
    do {
      status = mpg123_read(handle, chunk.data(), chunk.size() * sizeof(float), &bytes);
      for (size_t i = 0; i + 1 < bytes / sizeof(float); i += 2) {  // the last call may bring data too
        result.left.push_back(chunk[i]);
        result.right.push_back(chunk[i + 1]);
      }
    } while (status == MPG123_OK || status == MPG123_NEW_FORMAT);
    // The loop also ends on an error, so samples gathered before a break in the stream stay in the
    // result while ok is false.
    result.ok = status == MPG123_DONE && encoding == MPG123_ENC_FLOAT_32;
  }
  mpg123_close(handle);
  mpg123_delete(handle);
  return result;
}
