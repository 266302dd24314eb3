#pragma once
// An old wooden door opened in five slow pushes, from a stick-slip friction model: the hinge's
// contact point is dragged on a spring by the moving door, sticks until the spring overcomes
// static friction, slips, and sticks again. The door moves slowly, so the slips come as separate
// ticks, tens of them a second, quickening and slowing with the door. Each slip knocks the
// hinge, whose ring glides in pitch over the push, and the door's wooden body.

#include <vector>

constexpr int kCreakRate = 8000;
constexpr int kCreakPushes = 5;
constexpr double kCreakSeconds = 6.8;
constexpr int kCreakOversampling = 8;  // the slips are sharp: simulated at 64 kHz

// The simulation's rate down to kCreakRate.
std::vector<double> DownsampleToCreakRate(const std::vector<double>& simulated);

// The creak at kCreakRate, peaking at -3 dBFS. Each fifth of it is one push with its own swell.
std::vector<float> SynthesizeCreak();
