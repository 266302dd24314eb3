#include "scenes/pole_drawing.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

#include "assets/show_assets.h"
#include "render/music_time.h"
#include "render/overlay.h"
#include "render/static_backdrop.h"

Vec3 SpiralPoints[180];

namespace {

// Per half-beat of the bar: how late the next 40-degree step comes, so the turn jerks with the beat.
constexpr double kBeatRotationLag[8] = {0, 0.9, 0, 0, 0.9, 1, 0, 1};

void RotateOnBeat() {
  const double u = WrapPeriod(MusicTime, kBar);
  const int sel = static_cast<int>(u / 2 / kSixteenth);
  const double h = u / kSixteenth / 2;
  if (sel < 0 || sel > 7) return;
  const int angle = 40 * static_cast<int>(h - kBeatRotationLag[sel]);
  glRotatef(static_cast<float>(angle), 0.7f, 0.5f, 1);
}

// Returns the last point's spiral parameter, which also sets how far the whole spiral turns.
double BuildSpiralPoints() {
  const double step = SpiralPhase / 180;
  const double beatSine = std::sin(MusicTime / 4 / kSixteenth);
  const double lift = 1.5 * (beatSine * beatSine);
  double s = 0;
  for (int i = 0; i < 180; ++i) {
    s = s + step;
    SpiralPoints[i] = MakeVec3(s * std::cos(s + 51), s * std::sin(s + 51), lift + i / 45.0 - 2);
  }
  return s;
}

void DrawPentagon(double radius) {
  glBegin(GL_POLYGON);
  for (int k = 1; k <= 5; ++k) {
    const double a = 2 * std::numbers::pi * k / 5;
    glVertex3d(radius * std::cos(a), radius * std::sin(a), 0);
  }
  glEnd();
}

// The pole and the strip of the logo, the same in every frame of the scene.
void DrawPictures() {
  BeginOverlay2D();
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  glColor4f(1, 1, 1, 1);
  glTranslatef(0, 0, -30);
  DrawTexturedQuad(PoleTexture, 0, 600, 171, 800);
  DrawTexturedQuad(LogoTexture, 50, 600, 146, 196);
  glDisable(GL_TEXTURE_2D);
  EndOverlay2D();
}

void PlacePentagon(double x, double y, double angle) {
  glLoadIdentity();
  glTranslated(x, y, -2);
  glRotated(angle, 0, 0, 1);
}

}  // namespace

void ScenePoleDraw() {
  glClearColor(0, 0.22f, 0.38f, 1);
  if (!RestoreBackdrop(Backdrop::Pole)) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawPictures();
    KeepBackdrop(Backdrop::Pole);
  }
  DrawPoleSpiral();

  BeginOverlay2D();
  for (int i = 0; i < 10; ++i) DrawPoleBall(Balls[i], 28, 10 * i);
  EndOverlay2D();
  glFlush();
}

void DrawPoleSpiral() {
  glLoadIdentity();
  const double s = BuildSpiralPoints();
  glPointSize(2);  // never set again: the rays of the later scenes keep these 2-pixel dots
  glTranslatef(0, 0, -50);
  glRotatef(static_cast<float>(5 * s), 1, 0.71428573f, 0);
  RotateOnBeat();

  glBegin(GL_TRIANGLES);
  for (int i = 0; i < 180; ++i) {
    const double fade = 1 - i / 3.0 / 180;
    glColor4d(1, 1, 1, fade * fade);
    glVertex3d(SpiralPoints[i].x, SpiralPoints[i].y, SpiralPoints[i].z);
  }
  glEnd();
  glFlush();
}

void DrawPoleBall(const PoleBall& ball, double radius, double angleOffset) {
  const double x = ball.Position.x;
  const double y = ball.Position.y;
  const double angle = BallSpin + angleOffset;

  glColor4d(0.9, 0.9, 0.9, y / 600);
  PlacePentagon(x, y, angle);
  DrawPentagon(radius);

  glColor4d(0.9, 0.9, 0.9, (600 - y) / 600);
  PlacePentagon(x + 10, y, angle);
  DrawPentagon(radius);
}
