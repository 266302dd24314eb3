#pragma once
// What the page hands the web backend beyond what platform.h asks of every backend: the keys the
// page receives, which reach the show's windows as the window system's key messages.
#include <cstdint>

// A key went down or up, by its virtual-key code (the browser's keyCode is one).
void PostWebKey(std::uint32_t virtualKey, bool down);
