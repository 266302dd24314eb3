#include "scenes/pole_simulation.h"

#include <cmath>
#include <cstdint>

#include "assets/show_assets.h"
#include "audio/sound.h"
#include "render/music_time.h"

PoleBall Balls[10];
Vec3 BoundsMin, BoundsMax;
double BallSpin = 0;
double SpiralPhase = 0;

namespace {

constexpr double kAnchorsDrop = 18000;            // ms: the column forms and the box opens
constexpr double kBallCycle = Sixteenths(40);     // ten beats, one swinging ball per beat
constexpr double kSpiralStart = Sixteenths(192);  // 48 beats
constexpr double kAccumulatorGuard = 300000;      // ms: longer steps leave spin and spiral alone
constexpr double kPhysicsGuard = 30000;           // ms: longer steps skip the physics
constexpr double kInfinity = INFINITY;

// The main music plays during this scene, so its loudness drives the spin.
double SpinLevelFactor() {
  const std::uint32_t level = SoundChannelGetLevel(MainMusic);
  const std::uint32_t left = level & 0xFFFF;
  const std::uint32_t right = level >> 16;
  const double sum = (left + right) / 65535.0;
  return sum * sum;
}

void SetAnchors() {
  for (PoleBall& ball : Balls) ball.Anchor = MakeVec3(50, 800, 0);
  if (MusicTime >= kAnchorsDrop) {
    for (int i = 0; i < 10; ++i) Balls[i].Anchor = MakeVec3(50, (19 - 2 * i) * 30, 0);
    BoundsMax = MakeVec3(kInfinity, kInfinity, kInfinity);
    BoundsMin = MakeVec3(14, -kInfinity, -kInfinity);
  }
  const int swinging = static_cast<int>(WrapPeriod(MusicTime, kBallCycle) / kSixteenth / 4);
  Balls[swinging].Anchor.x = 350;
}

// A touch counts as a hit, so a ball resting on a wall keeps bouncing off it.
void BounceOffWall(PoleBall& ball, double& position, double& velocity, double wallMin, double wallMax) {
  if (position <= wallMin || position >= wallMax) {
    ball.Velocity = Vec3Scale(ball.Velocity, 0.75);
    velocity = -velocity / 2.5;
    if (position <= wallMin) position = wallMin;
    else if (position >= wallMax) position = wallMax;
  }
}

}  // namespace

void ResetPoleScene() {
  SpiralPhase = 0;
  BallSpin = 0;
  BoundsMin = MakeVec3(14, 14, -kInfinity);
  BoundsMax = MakeVec3(364, 814, kInfinity);
  for (PoleBall& ball : Balls) {
    ball.Position = MakeVec3(50, 800, 0);
    ball.Anchor = MakeVec3(50, 800, 0);
    ball.Velocity = MakeVec3(0, 0, 0);
  }
}

void StepPoleBall(PoleBall& ball, double timeStep) {
  const double s = timeStep / 1000;
  const Vec3 spring = Vec3Scale(Vec3Sub(ball.Anchor, ball.Position), s * 80);
  ball.Velocity = Vec3Scale(ball.Velocity, std::pow(0.15, s));
  ball.Velocity = Vec3Add(ball.Velocity, spring);
  ball.Position = Vec3Add(ball.Position, Vec3Scale(ball.Velocity, s));
  BounceOffWall(ball, ball.Position.x, ball.Velocity.x, BoundsMin.x, BoundsMax.x);
  BounceOffWall(ball, ball.Position.y, ball.Velocity.y, BoundsMin.y, BoundsMax.y);
  BounceOffWall(ball, ball.Position.z, ball.Velocity.z, BoundsMin.z, BoundsMax.z);
}

void ScenePoleUpdate(double timeStep) {
  const double level = SpinLevelFactor();
  if (timeStep < kAccumulatorGuard) BallSpin += level * (timeStep / 25);
  if (timeStep < kAccumulatorGuard) SpiralPhase += timeStep / 160;
  SetAnchors();
  if (timeStep < kPhysicsGuard)
    for (PoleBall& ball : Balls) StepPoleBall(ball, timeStep);
  if (MusicTime < kSpiralStart) SpiralPhase = 0;
}
