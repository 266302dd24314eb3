#pragma once
// The group's logo fades in on white; a grey grid fades in over it and turns in the last beat.
extern double LogoAlpha;
extern double GridAlpha;
extern double GridAngle;  // degrees

// Puts the fades and the grid back to where the show starts.
void ResetLogoScene();
void SceneLogoUpdate();
void SceneLogoDraw();
void DrawLogoGrid();
