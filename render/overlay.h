#pragma once
// Flat pictures in a fixed 800 x 600 overlay (y up), whatever the window's size.
#include <cstdint>

void BeginOverlay2D();
void EndOverlay2D();
// One textured rectangle in the plane z = 0 of the current transform; t = 0 on the bottom edge.
void DrawTexturedQuad(std::uint32_t texture, double bottom, double top, double left, double right);
