#pragma once
// A stand-in for the system's OpenGL and GLU: every entry point the show uses records its name
// and arguments, so a test can check exactly what a routine drew. Texture names come from a
// counter starting at 1. Recording can be switched off to measure the show's own cost.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct GlCall {
  std::string Name;
  std::vector<double> Args;
  double operator[](std::size_t i) const { return Args.at(i); }
};

namespace recording_gl {

void Clear();                     // forget the calls and restart texture names at 1
void SetRecording(bool enabled);  // off: every entry point returns at once
const std::vector<GlCall>& Calls();
std::vector<GlCall> CallsNamed(std::string_view name);
std::size_t Count(std::string_view name);
// Index of the first call with that name at or after `from`, or Calls().size().
std::size_t Find(std::string_view name, std::size_t from = 0);
// The names of the calls in order, for checking a sequence.
std::vector<std::string> Names();
// The largest texture side the context reports (8192 at start; Clear leaves it, as it leaves the
// viewport). A texture image with a larger side is refused with GL_INVALID_VALUE, as a driver
// refuses it. 0: the context does not know the name and says GL_INVALID_ENUM.
void SetMaxTextureSize(int size);
// The next call of that name fails with `error` (a GLenum) and has no effect, as a driver out of
// memory fails it; glGetError then reports that error once.
void FailNextCall(std::string_view name, unsigned error);
// An error already waiting for glGetError, as one a routine before left behind.
void RaiseError(unsigned error);
// The pixels of the last glTexImage2D, as uploaded (rows as the unpack alignment lays them out).
const std::vector<unsigned char>& LastTexImagePixels();

}  // namespace recording_gl
