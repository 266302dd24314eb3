/*
 * Builds the animation in two stages. First the whole page is lettered, brought to a fixed number
 * of strokes and put on the grid with a fixed number of points; then a schedule made from a pause
 * weight per point decides how the page appears over the frames. One generator with a constant
 * seed serves the lettering and then the trembling, so a change in the order of those calls
 * changes the page.
 */
#include "tools/strokes/greetings.h"

#include "tools/strokes/ink.h"
#include "tools/strokes/lettering.h"
#include "tools/strokes/stroke_count.h"
#include "tools/strokes/writing_schedule.h"

namespace strokes {

namespace {

constexpr int kGrid = 256;
constexpr uint64_t kSeed = 0x6772656574ull;

const HandStyle kHand{.slant = 0.14,
                      .tracking = 0.3,
                      .wordSpace = 0.8,
                      .letterTilt = 0.05,
                      .letterScale = 0.06,
                      .letterLift = 0.7,
                      .baselineWave = 1.0,
                      .lineTilt = 0.01};

// The pair lines start at baseline 84 and step by 29.5, so the sixth sits at 231.5 on the 256
// grid.
std::vector<TextLine> PageLines() {
  const double heading = 19.0, names = 14.0;
  std::vector<TextLine> lines{{"GREETINGS TO", 126.0, 40.0, heading, true}};
  const char* pairs[] = {"FLUXMOTH * GRUSVAG", "SOLVARV * MJAUKOD",  "TAPIRSOFT * VAXPOP",
                         "KNASTER * DUNKFIX",  "KLOTBRUS * BLOMKAL", "QUIRKLE * ZEPTOID"};
  double baseline = 84.0;
  for (const char* pair : pairs) {
    lines.push_back({pair, 128.0, baseline, names});
    baseline += 29.5;
  }
  return lines;
}

struct GreetingsPage {
  Frame drawing;               // the finished page, strokes in writing order
  std::vector<PenLift> lifts;  // per stroke, what the hand did before it
};

double PauseWeight(PenLift lift) {
  switch (lift) {
    case PenLift::First: return 0.0;
    case PenLift::InLetter: return 0.5;
    case PenLift::NextLetter: return 1.0;
    case PenLift::NextWord: return 4.0;
    case PenLift::NextLine: return 6.0;
  }
  return 0.0;
}

GreetingsPage WriteGreetingsPage(const shapes::HersheyFont& font) {
  SeededRandom rng(kSeed);
  std::vector<PenStroke> strokes = WriteLines(font, PageLines(), kHand, rng);
  // This must come before both the inking and the copying of the lifts, which are matched to the
  // drawn strokes by index.
  AdjustStrokeCount(strokes, kGreetingsStrokes);
  GreetingsPage page;
  page.drawing = InkOnGrid(strokes, kGreetingsPoints, InkStyle{}, kGrid, rng);
  for (const PenStroke& stroke : strokes) page.lifts.push_back(stroke.lift);
  return page;
}

}  // namespace

StrokeAnimation MakeGreetings(const shapes::HersheyFont& font) {
  const GreetingsPage page = WriteGreetingsPage(font);
  WritingPlan plan;
  plan.words = PointWords(page.drawing);
  plan.frameCount = kGreetingsFrames;
  plan.totalWords = kGreetingsTotalWords;
  // The pause sits on a stroke's first point: a three-point stroke that opens a word adds 4, 0, 0.
  for (size_t s = 0; s < page.drawing.size(); ++s)
    for (size_t v = 0; v < page.drawing[s].size(); ++v)
      plan.pauseWeight.push_back(v == 0 ? PauseWeight(page.lifts[s]) : 0.0);
  StrokeAnimation anim{kGrid, kGrid, 2.0, {}};
  anim.frames = WrittenFrames(page.drawing, ScheduleWriting(plan), kGreetingsFrames);
  return anim;
}

}  // namespace strokes
