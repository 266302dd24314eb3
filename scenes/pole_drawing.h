#pragma once
// The pole scene on screen: pole and logo pictures, a turning spiral of triangles, the balls.
#include "scenes/pole_simulation.h"

extern Vec3 SpiralPoints[180];

void ScenePoleDraw();
void DrawPoleSpiral();
void DrawPoleBall(const PoleBall& ball, double radius, double angleOffset);
