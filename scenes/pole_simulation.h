#pragma once
// Ten balls on springs in the overlay plane, and the accumulators that turn them and grow the spiral.
#include "render/vector_math.h"

struct PoleBall {
  Vec3 Position;  // overlay units, z always 0
  Vec3 Anchor;    // where its spring pulls
  Vec3 Velocity;  // overlay units per second
};

extern PoleBall Balls[10];
extern Vec3 BoundsMin, BoundsMax;
extern double BallSpin;  // degrees
extern double SpiralPhase;

// Every ball at rest at the top left, the bounds of the springs, no spin and no spiral yet.
void ResetPoleScene();
void ScenePoleUpdate(double timeStep);
void StepPoleBall(PoleBall& ball, double timeStep);
