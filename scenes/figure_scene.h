#pragma once
// The figure picture is pulled into a funnel and bursts past the viewer, under the line-drawn
// figure and its trail.
void SceneFigure(double timeStep);
void DrawFigureFan();
