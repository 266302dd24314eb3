#pragma once
// A full-screen picture that stays the same from frame to frame under changing drawing: drawn
// once, copied into a texture and put back on the next frames by an exact copy, which costs the
// software rasteriser far less than drawing it again blended and filtered.
#include <cstdint>

// What a scene draws under its strokes. Changing is never kept.
enum class Backdrop : std::uint8_t { Changing, Pole, SharpTitle, BlurredTitle };

// When `which` was kept for the same viewport and clear colour, puts it back, clears the depth
// buffer as the scene's own clear would and returns true; otherwise touches nothing.
bool RestoreBackdrop(Backdrop which);
// Copies the viewport's picture, just cleared and drawn as `which`, for the frames to come.
void KeepBackdrop(Backdrop which);
// Forgets the copy: its texture went with the context it lived in.
void ForgetBackdrop();
