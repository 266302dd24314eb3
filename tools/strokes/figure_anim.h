// The figure in lines: its outline, eyes, smile and sprout on the figure picture's geometry,
// eleven frames of its wobble. Frames 0 to 4 are one whole cycle, so they loop; frames 5 to 10
// are the same cycle in six steps.
#pragma once

#include "tools/strokes/anim_file.h"

namespace strokes {

constexpr int kFigureGrid = 256;
constexpr int kFigureFrames = 11;
constexpr int kFigurePoints = 176;

// Phase of the figure's cycle shown in a frame; phase 0 is the picture's pose.
double FigureFramePhase(int frame);

StrokeAnimation MakeFigure();

}  // namespace strokes
