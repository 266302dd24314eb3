#include "show/timeline.h"

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <iterator>

#include "assets/show_assets.h"
#include "platform/heap.h"
#include "scenes/credits_scene.h"
#include "scenes/door_scene.h"
#include "scenes/figure_scene.h"
#include "scenes/greetings_scene.h"
#include "scenes/logo_scene.h"
#include "scenes/pole_drawing.h"

namespace {

void Logo(double) {
  SceneLogoUpdate();
  SceneLogoDraw();
}

void Pole(double timeStep) {
  ScenePoleUpdate(timeStep);
  ScenePoleDraw();
}

struct TimelineRow {
  int EndSixteenth;  // the row applies while MusicTime has not passed this bound
  void (*Scene)(double timeStep);
  std::array<std::uint32_t*, 2> LastDrawnPictures;  // textures no later row draws
};

constexpr TimelineRow kTimeline[] = {
    {64, Logo, {&WildLogoTexture}},               // beats 0 to 16
    {112, SceneDoor, {&DoorTexture}},             // to 28
    {160, SceneFigure, {&FigureTexture}},         // to 40
    {512, Pole, {&PoleTexture, &LogoTexture}},    // to 128
    {736, SceneGreetings, {&SharpTitleTexture}},  // to 184
    {864, SceneCredits, {&BlurredTitleTexture}},  // to 216, the end of the show
};

constexpr int kTimelineRows = static_cast<int>(std::size(kTimeline));
static_assert(kTimelineRows == kShowOverRow);

int g_currentRow = -1;

// The show only moves forward: the pictures of the rows before `row` are not drawn again, and
// what the driver keeps them in can go.
void ReleasePicturesBefore(int row) {
  for (int past = 0; past < row; ++past) {
    for (std::uint32_t* texture : kTimeline[past].LastDrawnPictures) {
      if (texture == nullptr || *texture == 0) continue;
      glDeleteTextures(1, texture);
      *texture = 0;
    }
  }
}

// Each bound lies a hair above k x 750/7, so the double nearest it still belongs to the earlier
// row and the next larger double to the later one.
bool Before(double musicTime, int sixteenth) { return musicTime <= sixteenth * 750.0 / 7.0; }

}  // namespace

int TimelineRowFor(double musicTime) {
  int row = 0;
  while (row < kTimelineRows && !Before(musicTime, kTimeline[row].EndSixteenth)) ++row;
  return row;
}

void ResetTimeline() { g_currentRow = -1; }

bool RunTimeline(double musicTime, double timeStep) {
  const int row = TimelineRowFor(musicTime);
  if (row != g_currentRow) {
    // What the driver took to compile the last scene's drawing is free again, in holes of the
    // heap, with the pictures of the scenes that are over.
    g_currentRow = row;
    ReleasePicturesBefore(row);
    ReturnFreedHeapPages();
  }
  if (row == kTimelineRows) return false;
  kTimeline[row].Scene(timeStep);
  return true;
}
