/*
 * Draws quads in immediate mode under a temporary projection that one call pushes and the other
 * pops, so the two must be paired; the modelview matrix is left to the caller.
 */
#include "render/overlay.h"

#include <GL/gl.h>

void DrawTexturedQuad(std::uint32_t texture, double bottom, double top, double left, double right) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glBegin(GL_QUADS);
  glTexCoord2i(0, 0);
  glVertex3f(static_cast<float>(left), static_cast<float>(bottom), 0);
  glTexCoord2i(1, 0);
  glVertex3f(static_cast<float>(right), static_cast<float>(bottom), 0);
  glTexCoord2i(1, 1);
  glVertex3f(static_cast<float>(right), static_cast<float>(top), 0);
  glTexCoord2i(0, 1);
  glVertex3f(static_cast<float>(left), static_cast<float>(top), 0);
  glEnd();
}

void BeginOverlay2D() {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Only z from -1 to -100 is visible, so a quad at z = 0 must first be translated back.
  glOrtho(0, 800, 0, 600, 1, 100);
  glMatrixMode(GL_MODELVIEW);
}

void EndOverlay2D() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}
