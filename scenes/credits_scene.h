#pragma once
// The credits, written stroke by stroke over the dimmed title, fading to black at the end.
void SceneCredits(double timeStep);
