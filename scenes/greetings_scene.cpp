/*
 * Draws the title as a backdrop and flies the written greetings in and out over it, all timed by
 * the music. SceneGreetings reads the time once, so backdrop, text depth and writing frame agree.
 * The backdrop is repainted only when RestoreBackdrop fails, and it is kept before the text goes
 * on top, so the text is no part of it.
 */
#include "scenes/greetings_scene.h"

#include <GL/gl.h>

#include <cstdint>

#include "assets/show_assets.h"
#include "render/music_time.h"
#include "render/overlay.h"
#include "render/static_backdrop.h"
#include "render/stroke_renderer.h"
#include "render/vector_math.h"
#include "scenes/text_layers.h"

namespace {

constexpr double kCrossFadeStart = Sixteenths(528);
constexpr double kCrossFadeEnd = Sixteenths(534);
// The text sets off two sixteenths before the cross-fade ends, so both run from 532 to 534.
constexpr double kTextArrives = Sixteenths(532);
constexpr double kTextInPlace = Sixteenths(536);
constexpr double kTextLeaves = Sixteenths(730);

void DrawTitleBackdrop(double t) {
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  BeginOverlay2D();
  glTranslatef(0, 0, -51);
  if (t < kCrossFadeEnd) {
    const double sharpAlpha = t < kCrossFadeStart ? 1 : 1 - (t - kCrossFadeStart) / 6 / kSixteenth;
    glColor4f(1, 1, 1, static_cast<float>(sharpAlpha));
    DrawTexturedQuad(SharpTitleTexture, 0, 600, 0, 800);
  }
  if (t >= kCrossFadeStart) {
    // Halfway, at 531, the sharp picture is at 0.5 and this one at 0.425; it stays at 0.85 from
    // 534 on.
    const double blurredAlpha = t < kCrossFadeEnd ? (t - kCrossFadeStart) * 0.85 / 6 / kSixteenth : 0.85;
    // Depth -50 instead of -51, so the two pictures do not share a plane while both are drawn.
    glTranslatef(0, 0, 1);
    glColor4f(0.7f, 0.7f, 0.7f, static_cast<float>(blurredAlpha));
    DrawTexturedQuad(BlurredTitleTexture, 0, 600, 0, 800);
  }
  EndOverlay2D();
}

// The title stands still but while it cross-fades.
Backdrop TitleBackdrop(double t) {
  if (t < kCrossFadeStart) return Backdrop::SharpTitle;
  return t < kCrossFadeEnd ? Backdrop::Changing : Backdrop::BlurredTitle;
}

// Flies in from beyond the far plane, slowing as it arrives; later flies off, speeding up.
double TextDepth(double t) {
  // Gives -105 at 532, -80 at 534 and -5 at 536, where the resting depth takes over without a
  // jump. Leaving mirrors this: -5 at 730, -30 at 733, -105 at 736.
  if (t < kTextInPlace) {
    const double v = (t - kTextArrives) / 4 / kSixteenth;
    return 100 * (v * v) - 105;
  }
  if (t < kTextLeaves) return -5;
  const double w = (t - kTextLeaves) / 6 / kSixteenth;
  return -5 - 100 * (w * w);
}

void DrawGreetingsText(double t, double timeStep) {
  // 1024 frames spread over 150 sixteenths: frame 512 comes at 607, and from about 682 the last
  // frame, 1023, is held.
  const auto frame = static_cast<std::int32_t>(MinReal((t - kTextArrives) / 150 / kSixteenth * 1024, 1023));
  for (const TextLayer& layer : kTextLayers) {
    glLineWidth(layer.Width);
    DrawStrokeAnimation(GreetingsAnim, frame, 10000000, 4.0, StrokeColour{1, 1, 1, layer.Alpha}, 1.75, 5.0,
                        layer.PassesTimeStep ? timeStep : 0, layer.DrawRays);
  }
}

}  // namespace

void SceneGreetings(double timeStep) {
  const double t = MusicTime;
  // No clear colour of our own: the pole scene's dark blue shows faintly through the backdrop.
  const Backdrop backdrop = TitleBackdrop(t);
  if (!RestoreBackdrop(backdrop)) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawTitleBackdrop(t);
    KeepBackdrop(backdrop);
  }

  glLoadIdentity();
  glTranslatef(0, 0, static_cast<float>(TextDepth(t)));
  // DrawTitleBackdrop switches texturing on and does not switch it off itself; the strokes need it
  // off.
  glDisable(GL_TEXTURE_2D);
  // Before this moment the frame number would run negative and the squared depth would bring the
  // text nearer again.
  if (t > kTextArrives) DrawGreetingsText(t, timeStep);
  glFlush();
}
