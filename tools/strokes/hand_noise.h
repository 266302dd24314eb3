// The unsteadiness of a drawing hand: strokes are cut into short steps and bent by a slow,
// smooth wobble, so straight lines come out slightly alive before they are put on the grid.
#pragma once

#include "tools/common/seeded_random.h"
#include "tools/strokes/polyline.h"

namespace strokes {

// Every segment cut into equal steps no longer than `maxStep`; the original vertices stay.
Polyline Densify(const Polyline& line, double maxStep);

// Displaces each vertex by a smooth function of arc length of about `amplitude` grid units.
Polyline Tremble(const Polyline& line, double amplitude, SeededRandom& rng);

}  // namespace strokes
