#pragma once
// The loading sequence: audio output, fixed OpenGL state, the loader tune and progress bar while
// every resource is loaded, the initial demo state, then the creak. And the shutdown.
// What it loads is in assets/show_assets.h.
#include <cstdint>

#include "audio/sound.h"
#include "show/gl_window.h"

bool InitializeDemo(GLWindow* window, KeyState* keys);
// InitializeDemo for a show nobody watches or hears (the capture tool, the render tests, the
// benchmarks): the sound mixes offline, so positions move only as the caller mixes; the lines
// tremble from `seed` on; no loader tune (offline it would never fade), no progress bar, and the
// creak is not started. Lets a loading error pass, as InitializeDemo does.
void InitializeDemoHeadless(GLWindow* window, KeyState* keys, std::uint64_t seed);
// The OpenGL state the whole run shares: a cleared screen, blending, flat shading, the swap
// interval of the vertical-sync choice, and modulated textures.
void SetFixedGLState(const GLWindow& window);
// The fourteen steps of work behind the progress bar, in order: the main music's stream, the
// seven textures, the four animations, the initial demo state, the creak's stream. `afterStep`
// (may be null) runs after each step with its number, 1 to 14.
void RunLoadingSteps(void (*afterStep)(int step));
// Lowers the tune's global volume by 4 on every new row until it is silent, or until the tune
// cannot reach another row (not playing, already over, or no tune at all).
void FadeOutLoaderTune(SoundHandle tune);
void ShutdownDemo();
