#pragma once
// While the creak plays, the door swings open in trembling lines, one frame per fifth of the sound.
void SceneCreak(double timeStep);

// The door's frame, 0 to 4, for a position within a sound of the given length (any one unit).
int CreakFrame(double position, double length);
