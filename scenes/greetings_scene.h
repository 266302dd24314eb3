#pragma once
// Greetings written point by point in layered trembling lines over the title.
void SceneGreetings(double timeStep);
