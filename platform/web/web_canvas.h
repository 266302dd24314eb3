#pragma once
// The WebGL context of a canvas of the page, with the fixed-function layer drawing into it: what a
// window's OpenGL context is on the desktop. The browser shows what was drawn once control goes
// back to it, so a frame ends with PresentCanvasFrame instead of a swap.
#include <string>

// Sizes the canvas `selector` names (a CSS selector, "#canvas") to `width` by `height` pixels,
// makes a WebGL 2 context on it (WebGL 1 where there is no 2) current and starts the layer.
// Returns why there is no context, else nothing.
std::string OpenCanvasContext(const char* selector, int width, int height);
// Stops the layer and destroys the context.
void CloseCanvasContext();
// Ends the frame: what is batched is drawn and the picture made opaque for the page.
void PresentCanvasFrame();
