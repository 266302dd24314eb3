#pragma once
// While the creak plays, the door swings open in trembling lines, one frame per fifth of the sound.
void SceneCreak(double timeStep);
