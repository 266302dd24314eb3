#pragma once
// Where a piece changes: a timbre feature per beat, the beats' self-similarity, and a checkerboard
// kernel slid along its diagonal (Foote's novelty).

#include <cstddef>
#include <vector>

#include "tools/music/analysis/measures.h"

using Feature = std::vector<double>;

// The timbre of each span of `span` frames of the mid signal: log band energies (24 bands, 40 Hz
// to 16 kHz, log-spaced) less their mean over the bands, then standardised per band over all spans.
std::vector<Feature> SpanFeatures(const StereoSignal& signal, size_t span);

double Cosine(const Feature& a, const Feature& b);
Feature Mean(const std::vector<Feature>& features, size_t from, size_t to);

// Novelty per span, from a Gaussian-tapered checkerboard kernel of `halfWidth` spans each side;
// 0 within `halfWidth` of the ends, where the kernel does not fit. Scaled so the largest value is 1.
std::vector<double> Novelty(const std::vector<Feature>& features, int halfWidth);

struct Peak {
  size_t at;
  double height;
};
// Local maxima over +-`radius`, highest first.
std::vector<Peak> Peaks(const std::vector<double>& curve, int radius);
