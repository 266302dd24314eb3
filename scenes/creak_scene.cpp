/*
 * Picks the door's frame from the share of the creak already played and draws it on a cleared
 * screen.
 */
#include "scenes/creak_scene.h"

#include <GL/gl.h>

#include "assets/show_assets.h"
#include "audio/sound.h"
#include "render/stroke_renderer.h"
#include "render/vector_math.h"

int CreakFrame(double position, double length) {
  // A zero length would make the ratio undefined; the door then stays closed.
  if (length == 0) return 0;
  // Position 50 of 100 gives 2.5, so frame 2; the full length wraps to frame 0 instead of reaching
  // a sixth frame.
  return static_cast<int>(WrapPeriod(position / length * 5, 5));
}

void SceneCreak(double timeStep) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glTranslatef(0, 0, -5);
  const double position = static_cast<double>(SoundChannelGetPosition(CreakSound));
  const double length = static_cast<double>(SoundChannelGetLength(CreakSound));
  DrawStrokeAnimation(DoorAnim, CreakFrame(position, length), 10000000, 4.0, {1, 1, 1, 1}, 1.0, 5.0, timeStep, false);
  glFlush();
}
