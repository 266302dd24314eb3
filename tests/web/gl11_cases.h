#pragma once
// Small pictures drawn with OpenGL 1.1 calls of the kinds the show makes, each into its own
// viewport at the origin. The same source draws them through Mesa's OpenGL (the reference) and
// through the fixed-function layer on OpenGL ES, and the tests compare the two.
#include <cstdint>
#include <string>
#include <vector>

struct Gl11Case {
  const char* Name;
  int Width, Height;
  void (*Draw)();
};

const std::vector<Gl11Case>& Gl11Cases();

// The case's picture as glReadPixels gives it in RGBA, bottom row first.
std::vector<std::uint8_t> DrawGl11Case(const Gl11Case& c);
