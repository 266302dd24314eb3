#include "scenes/door_scene.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

#include "assets/show_assets.h"
#include "render/music_time.h"
#include "render/overlay.h"
#include "render/stroke_renderer.h"
#include "render/vector_math.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double Q = kSixteenth;
constexpr int kDoorStrips = 300;

// Depth of the rippling door at height fraction h (0 bottom, 1 top): two waves over the height,
// travelling half a wave per beat.
double RippleDepth(double h, double t, double amplitude) {
  return std::sin(4 * kPi * h + kPi * t / Sixteenths(4)) * amplitude;
}

void PlaceDoor(double t) {
  if (t < Sixteenths(84)) {
    glTranslatef(0, 0, -5);
  } else if (t < Sixteenths(88)) {  // tips backwards while it sinks and moves away
    const double u = (t - Sixteenths(84)) / 4 / Q;
    glTranslatef(0, static_cast<float>(-0.5 * u), static_cast<float>(-5 - 4 * u));
    glRotatef(static_cast<float>(-89 * u), 1, 0, 0);
  } else {  // flies off weaving; never quite edge-on
    const double w = (t - Sixteenths(88)) / 24 / Q;
    glTranslatef(static_cast<float>(15 * w * std::sin(4 * kPi * w)), static_cast<float>(std::sin(2 * kPi * w) - 0.5),
                 static_cast<float>(-9 - 96 * w));
    glRotatef(-89, 1, 0, 0);
  }
}

void DoorVertex(double s, double h, double x, double z) {
  glTexCoord2f(static_cast<float>(s), static_cast<float>(h));
  glVertex3f(static_cast<float>(x), static_cast<float>(4 * h - 2), static_cast<float>(z));
}

}  // namespace

void SceneDoor(double timeStep) {
  const double t = MusicTime;
  if (t < Sixteenths(80)) {
    DrawDoorIntro();
    return;
  }
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawDoorSurface();
  if (t >= Sixteenths(96)) DrawFigureOverDoor();

  glLoadIdentity();
  glDisable(GL_TEXTURE_2D);
  glTranslatef(0, 0, -5);
  glLineWidth(1.3f);
  const int frame = static_cast<int>(WrapPeriod(t, Sixteenths(5)) / Q);
  // Alpha past 1 is deliberate: the lines clamp, the rays stay opaque further out.
  const StrokeColour colour{1, 1, 1, (t - Sixteenths(80)) / 16 / Q};
  DrawStrokeAnimation(DoorAnim, frame, 10000000, 4.0, colour, 1.0, 5.0, timeStep, true);
  glLineWidth(1);
  glFlush();
}

void DrawDoorIntro() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glTranslatef(0, 0, -5);
  glEnable(GL_TEXTURE_2D);
  const double p = WrapPeriod(MusicTime, Sixteenths(16)) / 16 / Q;
  glColor4f(1, 1, 1, static_cast<float>(p));
  DrawTexturedQuad(DoorTexture, -2, 2, -2, 2);

  // A white veil in front, far larger than the view, that clears quickly at the end of the bar.
  glTranslatef(0, 0, 1);
  glDisable(GL_TEXTURE_2D);
  glColor4f(1, 1, 1, static_cast<float>(1 - p * p * p * p));
  DrawTexturedQuad(DoorTexture, -50, 50, -50, 50);
  glFlush();
}

void DrawDoorSurface() {
  const double t = MusicTime;
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  glColor4f(1, 1, 1, 1);
  glBindTexture(GL_TEXTURE_2D, DoorTexture);
  PlaceDoor(t);

  const double amplitude = MinReal(0.2 * (t - Sixteenths(80)) / 8 / Q, 0.2);
  for (int k = 0; k < kDoorStrips; ++k) {
    const double h = static_cast<double>(k) / kDoorStrips;
    const double h2 = static_cast<double>(k + 1) / kDoorStrips;
    glBegin(GL_QUADS);
    DoorVertex(0, h, -2, RippleDepth(h, t, amplitude));
    DoorVertex(1, h, 2, RippleDepth(h, t, amplitude));
    DoorVertex(1, h2, 2, RippleDepth(h2, t, amplitude));
    DoorVertex(0, h2, -2, RippleDepth(h2, t, amplitude));
    glEnd();
  }
}

void DrawFigureOverDoor() {
  glLoadIdentity();
  glColor4f(1, 1, 1, static_cast<float>((MusicTime - Sixteenths(96)) / 16 / Q));
  glTranslatef(0, 0, -5);
  DrawTexturedQuad(FigureTexture, -2, 2, -2, 2);  // texturing is still on from the door
  glFlush();
}
