#pragma once
// OpenGL 1.1 as the show uses it, drawn with OpenGL ES 2 (WebGL 1, or WebGL 2 in its first
// version's terms): immediate mode, the matrix stacks, texture environment, blending, flat and
// smooth shading, points and lines of any size, scissor, the attribute stack, texture upload and
// copy, and read-back. This layer defines the OpenGL 1.1 entry points (glBegin, glVertex3f, ...)
// and gluPerspective itself; the context it draws into is made by whoever starts it.
#include <string>

struct GlesFunctions;

// Starts drawing through `gles` into the context current now, whose drawing buffer is `width` by
// `height` pixels, with the state of a new OpenGL context (the viewport and scissor box cover the
// buffer). Returns what failed when the layer's shaders do not build, else nothing.
std::string StartFixedFunctionLayer(const GlesFunctions& gles, int width, int height);
// Releases the layer's OpenGL ES objects; its context must still be current.
void StopFixedFunctionLayer();
// Draws what is still batched and makes every pixel of the drawing buffer opaque, so that what the
// page composites is the picture alone: call it once the frame is drawn, before it is shown.
void FinishFixedFunctionFrame();
