// The door in lines: wall, frame and the leaf swinging open over five frames, on the door
// picture's geometry (the last frame is the picture's pose).
#pragma once

#include <array>

#include "tools/strokes/anim_file.h"

namespace strokes {

constexpr int kDoorGrid = 512;
constexpr std::array<int, 5> kDoorFrameWords{219, 205, 219, 266, 246};

// How far the leaf is open in each frame, 1 being the picture's pose.
constexpr std::array<double, 5> kDoorOpening{0.0, 0.25, 0.5, 0.75, 1.0};

StrokeAnimation MakeDoor();

}  // namespace strokes
