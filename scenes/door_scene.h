#pragma once
// The door emerges from white, ripples, tips over and flies away under its glowing line drawing;
// the figure fades in where it stood.
void SceneDoor(double timeStep);
void DrawDoorIntro();
void DrawDoorSurface();
void DrawFigureOverDoor();
