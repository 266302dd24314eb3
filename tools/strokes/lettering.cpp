/*
 * Turns lines of text into pen strokes by moving a pen along each string, drawing one random pose
 * per letter and sending the glyph's vertices through it. The width is measured beforehand from
 * the plain advances to centre the line, and the pen moves by the same advances, so a letter's
 * random size does not push its neighbours. The kind of pen lift is carried from stroke to stroke
 * across letters, spaces and lines.
 */
#include "tools/strokes/lettering.h"

#include <cmath>
#include <numbers>

namespace strokes {

namespace {

struct LetterPose {
  double penX;
  double baseline;
  double scale;  // grid units per font unit
  double tilt;
};

double Advance(const shapes::Glyph& glyph, double scale) { return (glyph.right - glyph.left) * scale; }

Point PlaceVertex(Point v, const shapes::Glyph& glyph, const LetterPose& pose, const HandStyle& hand) {
  const double width = glyph.right - glyph.left;
  // Letter-local, origin at the middle of the letter on the baseline, y up.
  const double lx = (v.x - glyph.left - width / 2) * pose.scale;
  const double ly = (shapes::kHersheyBaseline - v.y) * pose.scale;
  const double c = std::cos(pose.tilt), s = std::sin(pose.tilt);
  // The slant uses the height before rotation: at 0.14, a point 10 units up moves 1.4 to the right
  // and the baseline stays put.
  const double rx = c * lx - s * ly + hand.slant * ly;
  const double ry = s * lx + c * ly;
  return {pose.penX + width / 2 * pose.scale + rx, pose.baseline - ry};
}

// Drawn left to right a little below the baseline, rising slightly as a quick hand line does.
PenStroke Underline(const TextLine& line, double left, double right, SeededRandom& rng) {
  const double y = line.baseline + 0.3 * line.capHeight;
  const double rise = rng.Range(0.5, 2.0);
  return {{{left - 2.0, y + rise / 2}, {(left + right) / 2, y + rng.Range(-0.6, 0.6)}, {right + 3.0, y - rise / 2}},
          PenLift::NextWord};
}

}  // namespace

// Tracking is added after each letter and taken off once at the end, so the text should end in a
// letter; "AB" gets one gap.
double LineWidth(const shapes::HersheyFont& font, const std::string& text, double capHeight, const HandStyle& hand) {
  const double scale = capHeight / shapes::kHersheyCapHeight;
  double width = 0.0;
  for (char c : text)
    width += c == ' ' ? Advance(font.Get(c), scale) * hand.wordSpace : Advance(font.Get(c), scale) + hand.tracking;
  return width - hand.tracking;
}

std::vector<PenStroke> WriteLines(const shapes::HersheyFont& font, const std::vector<TextLine>& lines,
                                  const HandStyle& hand, SeededRandom& rng) {
  std::vector<PenStroke> out;
  PenLift nextLift = PenLift::First;
  for (const TextLine& line : lines) {
    const double scale = line.capHeight / shapes::kHersheyCapHeight;
    const double startX = line.centreX - LineWidth(font, line.text, line.capHeight, hand) / 2;
    const double slope = rng.Range(-hand.lineTilt, hand.lineTilt);
    const double wavePhase = rng.Range(0.0, 2.0 * std::numbers::pi);
    const double waveLength = rng.Range(140.0, 240.0);
    double penX = startX;
    for (char c : line.text) {
      const shapes::Glyph& glyph = font.Get(c);
      if (c == ' ') {
        penX += Advance(glyph, scale) * hand.wordSpace;
        // First and NextLine outlast leading spaces, so the first stroke of the line still gets
        // them.
        if (nextLift != PenLift::First && nextLift != PenLift::NextLine) nextLift = PenLift::NextWord;
        continue;
      }
      const double wave = hand.baselineWave * std::sin(wavePhase + 2 * std::numbers::pi * (penX - startX) / waveLength);
      // Braced initialisers run in order, so lift, scale and tilt take their random numbers in
      // that sequence; swapping them changes the page for a given seed.
      LetterPose pose{
          penX, line.baseline + slope * (penX - startX) + wave + rng.Range(-hand.letterLift, hand.letterLift),
          scale * (1.0 + rng.Range(-hand.letterScale, hand.letterScale)), rng.Range(-hand.letterTilt, hand.letterTilt)};
      for (const Polyline& glyphStroke : glyph.strokes) {
        PenStroke stroke;
        stroke.lift = nextLift;
        for (Point v : glyphStroke) stroke.points.push_back(PlaceVertex(v, glyph, pose, hand));
        out.push_back(stroke);
        // Just the letter's first stroke carries the lift that led to it.
        nextLift = PenLift::InLetter;
      }
      nextLift = PenLift::NextLetter;
      penX += Advance(glyph, scale) + hand.tracking;
    }
    if (line.underline) out.push_back(Underline(line, startX, penX - hand.tracking, rng));
    // As long as nothing is drawn, the next stroke still counts as the first.
    nextLift = out.empty() ? PenLift::First : PenLift::NextLine;
  }
  return out;
}

}  // namespace strokes
