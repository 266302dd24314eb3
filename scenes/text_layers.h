#pragma once
// The greetings and the credits are written as four stacked layers of the same lines: one bright
// and thick, three fainter and thinner, the faintest throwing rays.

struct TextLayer {
  float Width;
  double Alpha;
  bool PassesTimeStep;  // the others redraw the first layer's offsets
  bool DrawRays;
};

constexpr TextLayer kTextLayers[] = {
    {1.3f, 1.0, true, false},
    {0.9f, 0.6, false, false},
    {0.8f, 0.4, false, false},
    {0.7f, 0.05, false, true},
};
