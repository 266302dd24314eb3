#include "scenes/logo_scene.h"

#include <GL/gl.h>

#include "assets/show_assets.h"
#include "render/music_time.h"
#include "render/overlay.h"
#include "render/vector_math.h"

double LogoAlpha = 0;
double GridAlpha = 0;
double GridAngle = 0;

void ResetLogoScene() {
  LogoAlpha = 0;
  GridAlpha = 0;
  GridAngle = 0;
}

void SceneLogoUpdate() {
  const double t = MusicTime;
  if (t < Sixteenths(32)) LogoAlpha = WrapPeriod(t, Sixteenths(32)) / 32 / kSixteenth;
  else LogoAlpha = 1.0;
  if (t > Sixteenths(32)) GridAlpha = WrapPeriod(t, Sixteenths(32)) / 32 / kSixteenth;
  if (t > Sixteenths(60)) GridAngle = WrapPeriod(t - Sixteenths(60), Sixteenths(4)) / 4 / kSixteenth * 180;
}

void SceneLogoDraw() {
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glClearColor(0, 0, 0, 1);  // the door scene opens on black without setting it

  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  BeginOverlay2D();
  glLoadIdentity();

  glColor4f(1, 1, 1, static_cast<float>(LogoAlpha));
  glTranslatef(0, 0, -50);
  DrawTexturedQuad(WildLogoTexture, 0, 600, 100, 700);

  // Texturing stays on: the quad's last texture coordinate samples the logo's white corner, so
  // the grid shows its own colour.
  glColor4f(0.6f, 0.6f, 0.6f, static_cast<float>(GridAlpha));
  glTranslatef(400, 300, 1);
  glRotatef(static_cast<float>(GridAngle), 0, 0, 1);
  DrawLogoGrid();

  EndOverlay2D();
  glFlush();
  glLineWidth(1);
}

void DrawLogoGrid() {
  glLineWidth(2);
  glBegin(GL_LINES);
  // Lines long enough to cross the screen at any angle.
  for (int i = 0; i < 32; ++i) {
    const float x = 25.0f * i - 400;
    glVertex3f(x, -1000, 0);
    glVertex3f(x, 1000, 0);
  }
  for (int i = 0; i < 32; ++i) {
    const float y = static_cast<float>(18.75 * i - 300);
    glVertex3f(-1000, y, 0);
    glVertex3f(1000, y, 0);
  }
  glEnd();
  glLineWidth(1);
}
