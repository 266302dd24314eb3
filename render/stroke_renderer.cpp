/*
 * Turns a stream of grid points into GL lines and dots, with each point shifted by a random
 * offset. DrawStrokeAnimation advances the jitter timer, fetches the frame's offsets and then
 * seeks the stream to the frame's start before each pass, because a pass reads it forwards. Both
 * passes number the points alike, so rays set out from the same trembling points that the lines
 * join.
 */
#include "render/stroke_renderer.h"

#include <GL/gl.h>

#include <chrono>
#include <random>

#include "render/vector_math.h"

namespace {

std::mt19937_64 g_generator;
bool g_fixedSeed = false;
std::uint64_t g_nextSeed = 0;

void Reseed() {
  if (g_fixedSeed) g_generator.seed(g_nextSeed++);
  else g_generator.seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

// The top 53 bits fit a double exactly, so scaling by 2^-53 does not round and 1 is never reached.
double Uniform() { return static_cast<double>(g_generator() >> 11) * 0x1.0p-53; }  // [0, 1)

// Renewal comes on the call after the countdown has run out: from 5 with steps of 2 it goes 3, 1,
// -1, and the fourth call marks the offsets stale. A step of 0 changes nothing, so repeated draws
// of one picture can share their offsets.
void RunCountdown(PunktRita& anim, double jitterInterval, double timeStep) {
  Randomizer& r = anim.Jitter;
  if (r.Countdown > 0) {
    r.Countdown -= timeStep;
  } else if (timeStep > 0) {
    r.Stale.assign(r.Stale.size(), true);
    // Only the count is reset; the vectors stay in Drawn for reuse.
    r.DrawnCount = 0;
    r.Countdown = jitterInterval;
  }
}

// A frame holds at most half as many points as words; offsets past its last point are never read.
std::size_t MostPoints(const PunktRita& anim, std::int32_t frame) {
  // Takes off 4 bytes for the end marker and divides by 8, the two words of a point: starts at 0
  // and 84 give 10. The table needs an entry after the last frame.
  return (anim.FrameStart[frame + 1] - 4 - anim.FrameStart[frame]) >> 3;
}

// Draws the frame's offsets anew when it is stale, into storage left by an earlier renewal when
// there is some, and returns them.
const PointJitter* RenewOffsets(PunktRita& anim, std::int32_t frame, double jitter) {
  Randomizer& r = anim.Jitter;
  if (!r.Stale[frame]) {
    if (const std::vector<PointJitter>* kept = r.OffsetsOf(frame)) return kept->data();
  }
  if (r.DrawnCount == r.Drawn.size()) r.Drawn.emplace_back();
  FrameJitter& set = r.Drawn[r.DrawnCount++];
  set.Frame = frame;
  set.Points.resize(MostPoints(anim, frame));
  Reseed();
  for (PointJitter& o : set.Points) {
    const double r1 = Uniform(), r2 = Uniform();
    // Spans from -jitter / 2 up to 1.5 * jitter, so a jitter of 1 gives -0.5 to 1.5.
    o.Dx = r1 * jitter * 2 - jitter / 2;
    o.Dy = r2 * jitter * 2 - jitter / 2;
  }
  r.Stale[frame] = false;
  return set.Points.data();
}

// Maps grid points onto a square of side `scale` centred on the origin, y up.
struct GridMapping {
  double Scale, Width, Height;
  std::int64_t HeightWords;

  double X(std::uint32_t x, double dx) const { return Scale * (((x + dx) - Width / 2) / Width); }
  double Y(std::uint32_t y, double dy) const {
    // Signed arithmetic, so a y below the grid goes negative instead of wrapping round.
    const std::int64_t up = HeightWords - static_cast<std::int64_t>(y);
    return Scale * (((static_cast<double>(up) - dy) - Height / 2) / Height);
  }
};

void DrawRays(MemoryStream& stream, const GridMapping& grid, const PointJitter* offsets, const StrokeColour& c) {
  std::size_t n = 0;
  for (std::uint32_t item = stream.NextWord(); item != FrameEnd; item = stream.NextWord()) {
    if (item == StrokeBreak) continue;
    const std::uint32_t y = stream.NextWord();
    const Vec3 p = MakeVec3(grid.X(item, 0), grid.Y(y, 0), 0);
    // The direction comes from the unshifted point; the jitter moves a ray's start but does not
    // turn it.
    const Vec3 d = Vec3Sub(p, StrokeWobble);
    const double x0 = grid.X(item, offsets[n].Dx), y0 = grid.Y(y, offsets[n].Dy);
    ++n;
    glBegin(GL_POINTS);
    for (int k = 1; k <= 50; ++k) {
      // Runs from 0.02 to 1, with alpha falling in step: half is left at dot 25 and nothing at dot
      // 50.
      const double t = 0.02 * k;
      glColor4d(c.Red, c.Green, c.Blue, c.Alpha - t * c.Alpha);
      glVertex3d(x0 + t * d.x, y0 + t * d.y, t * d.z);
    }
    glEnd();
  }
}

void DrawLines(MemoryStream& stream, const GridMapping& grid, const PointJitter* offsets, const StrokeColour& c,
               std::int32_t pointLimit) {
  std::int32_t n = 0;
  for (;;) {
    std::uint32_t item = stream.NextWord();
    glColor4d(c.Red, c.Green, c.Blue, c.Alpha);
    glBegin(GL_LINE_STRIP);
    // Relies on both markers being no smaller than StrokeBreak and on coordinates staying below
    // it.
    while (item < StrokeBreak) {
      const std::uint32_t y = stream.NextWord();
      glVertex3d(grid.X(item, offsets[n].Dx), grid.Y(y, offsets[n].Dy), 0);
      item = stream.NextWord();
      ++n;
    }
    glEnd();
    // Strokes once begun are finished; the limit is tested between them.
    if (item == FrameEnd || !(pointLimit > n)) return;
  }
}

}  // namespace

void UseFixedJitterSeed(std::uint64_t seed) {
  g_fixedSeed = true;
  g_nextSeed = seed;
}

void DrawStrokeAnimation(PunktRita& anim, std::int32_t frame, std::int32_t pointLimit, double scale,
                         StrokeColour colour, double jitter, double jitterInterval, double timeStep, bool drawRays) {
  RunCountdown(anim, jitterInterval, timeStep);
  const PointJitter* offsets = RenewOffsets(anim, frame, jitter);
  const GridMapping grid{scale, static_cast<double>(anim.Width), static_cast<double>(anim.Height), anim.Height};
  MemoryStream& stream = *anim.Stream;
  stream.Seek(anim.FrameStart[frame]);
  if (drawRays) {
    DrawRays(stream, grid, offsets, colour);
    stream.Seek(anim.FrameStart[frame]);
  }
  DrawLines(stream, grid, offsets, colour, pointLimit);
}
