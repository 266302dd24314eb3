#pragma once
// A least-squares line through positions read against wall-clock time, and how far the readings
// stray from it: for judging how smoothly a clock advances.
#include <algorithm>
#include <cmath>
#include <vector>

struct Reading {
  double wall;      // seconds
  double position;  // seconds
};

struct LineFit {
  double slope = 0;
  double maxMs = 0;  // largest distance of a reading from the line
  double rmsMs = 0;
};

inline LineFit FitLine(const std::vector<Reading>& readings) {
  double mw = 0, mp = 0;
  for (const Reading& r : readings) mw += r.wall, mp += r.position;
  mw /= readings.size();
  mp /= readings.size();
  double sww = 0, swp = 0;
  for (const Reading& r : readings) sww += (r.wall - mw) * (r.wall - mw), swp += (r.wall - mw) * (r.position - mp);
  LineFit fit;
  fit.slope = swp / sww;
  double sum2 = 0;
  for (const Reading& r : readings) {
    const double deviation = r.position - (mp + fit.slope * (r.wall - mw));
    fit.maxMs = std::max(fit.maxMs, std::fabs(deviation) * 1000);
    sum2 += deviation * deviation;
  }
  fit.rmsMs = std::sqrt(sum2 / readings.size()) * 1000;
  return fit;
}
