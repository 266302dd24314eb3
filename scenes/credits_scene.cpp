#include "scenes/credits_scene.h"

#include <GL/gl.h>

#include <cstdint>
#include <iterator>

#include "assets/show_assets.h"
#include "render/music_time.h"
#include "render/overlay.h"
#include "render/static_backdrop.h"
#include "render/stroke_renderer.h"
#include "render/vector_math.h"
#include "scenes/text_layers.h"

namespace {

constexpr double kSceneStart = Sixteenths(736);
constexpr double kTextInPlace = Sixteenths(740);
constexpr double kFadeOut = Sixteenths(856);
constexpr double kFastJitterSixteenth = 832;

void DrawTitleBackdrop(double t) {
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  BeginOverlay2D();
  glTranslatef(0, 0, -50);
  const double alpha = t < kFadeOut ? 0.85 : 0.85 - (t - kFadeOut) * 0.85 / 8 / kSixteenth;
  glColor4f(0.7f, 0.7f, 0.7f, static_cast<float>(alpha));
  DrawTexturedQuad(BlurredTitleTexture, 0, 600, 0, 800);
  EndOverlay2D();
}

// Flies in from beyond the far plane within a beat; at the end recedes at constant speed.
double TextDepth(double t) {
  if (t < kTextInPlace) return (t - kSceneStart) / 4 / kSixteenth * 100 - 105;
  if (t < kFadeOut) return -5;
  return -5 - (t - kFadeOut) / 6 / kSixteenth * 100;
}

// Grows from 1 to all 558 points over 96 sixteenths; the renderer finishes each stroke it starts.
std::int32_t PointLimit(double t) {
  return static_cast<std::int32_t>(MaxReal(MinReal((t - kSceneStart) / 96 / kSixteenth * 31 * 18, 558), 1));
}

}  // namespace

void SceneCredits(double timeStep) {
  const double t = MusicTime;
  glClearColor(0, 0, 0, 1);
  // The backdrop stands still until it fades.
  const Backdrop backdrop = t < kFadeOut ? Backdrop::BlurredTitle : Backdrop::Changing;
  if (!RestoreBackdrop(backdrop)) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawTitleBackdrop(t);
    KeepBackdrop(backdrop);
  }

  glLoadIdentity();
  glTranslatef(0, 0, static_cast<float>(TextDepth(t)));
  glDisable(GL_TEXTURE_2D);
  glLineWidth(kTextLayers[0].Width);

  const std::int32_t pointLimit = PointLimit(t);
  // In the last bars the lines tremble faster.
  const double firstLayerStep = t / kSixteenth >= kFastJitterSixteenth ? timeStep * 2 : timeStep;
  for (std::size_t i = 0; i < std::size(kTextLayers); ++i) {
    const TextLayer& layer = kTextLayers[i];
    if (i > 0) glLineWidth(layer.Width);
    DrawStrokeAnimation(CreditsAnim, 0, pointLimit, 4.0, StrokeColour{1, 1, 1, layer.Alpha}, 1.75, 5.0,
                        layer.PassesTimeStep ? firstLayerStep : 0, layer.DrawRays);
  }
  glFlush();
}
