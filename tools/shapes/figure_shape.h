#pragma once
// The figure: a friendly white blob with two stubby arms, two feet, big eyes, a smile and a
// curly sprout on its head. The figure picture and the figure line animation both come from
// here, so the lines lie on the picture.
//
// Every curve takes a parameter u along the curve and a phase in [0, 1) of the wobble cycle.
// Closed curves run once around for u in [0, 1) and wrap outside it; open curves run from
// u = 0 to u = 1 (clamped). The phase wraps. Phase 0 is the pose of
// the picture. The motion is a small sway with arms swinging and feet stepping, twice a bounce
// per cycle, so nearby phases give nearby silhouettes. Coordinates are normalised picture
// coordinates (see geometry.h).

#include "tools/shapes/geometry.h"

namespace shapes {

enum class FigureCurve {
  Outline,   // closed silhouette, starting at the top of the head, clockwise on screen
  LeftEye,   // closed, the eye on the picture's left
  RightEye,  // closed
  Mouth,     // open smile, left to right
  Sprout,    // open, from the head upward into a curl
};
constexpr int kFigureCurveCount = 5;

bool IsClosed(FigureCurve curve);

// A point on a curve. Smooth in u and phase; the outline is a closed curve with no kinks.
Point FigureCurvePoint(FigureCurve curve, double u, double phase);

// Shorthand for the silhouette.
Point FigureOutline(double u, double phase);

// `count` points at u = i / count for closed curves (the first point is not repeated) and at
// u = i / (count - 1) for open ones, so both ends are included.
Polyline SampleFigureCurve(FigureCurve curve, double phase, int count);

// The centre of the body and the centre of each eye, for details that follow the figure.
Point FigureBodyCentre(double phase);
Point FigureEyeCentre(FigureCurve eye, double phase);

}  // namespace shapes
