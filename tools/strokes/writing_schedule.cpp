#include "tools/strokes/writing_schedule.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace strokes {

namespace {

// Pauses before each point (index 0 unused) for `pauses` spread by weight, largest remainders
// first, earlier points on ties.
std::vector<int> SpreadPauses(const std::vector<double>& weight, int pauses) {
  std::vector<int> out(weight.size(), 0);
  const double total = std::accumulate(weight.begin() + 1, weight.end(), 0.0);
  if (pauses == 0 || total <= 0.0) return out;
  std::vector<std::pair<double, size_t>> remainders;
  int given = 0;
  for (size_t i = 1; i < weight.size(); ++i) {
    const double share = pauses * weight[i] / total;
    out[i] = static_cast<int>(std::floor(share));
    given += out[i];
    remainders.emplace_back(share - out[i], i);
  }
  std::stable_sort(remainders.begin(), remainders.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (int k = 0; k < pauses - given; ++k) ++out[remainders[static_cast<size_t>(k)].second];
  return out;
}

std::vector<int> AppearanceFrames(const std::vector<int>& pausesBefore) {
  std::vector<int> at(pausesBefore.size(), 0);
  for (size_t i = 1; i < at.size(); ++i) at[i] = at[i - 1] + 1 + pausesBefore[i];
  return at;
}

// Fewest points to delay by one frame each so the total drops by exactly `excess`; delaying
// point i removes the words of point i and every later point from one frame. Only points the
// hand may pause before are used. Empty when impossible.
std::vector<size_t> DelaysForExcess(const WritingPlan& plan, int64_t excess, int available) {
  std::vector<int64_t> suffix(plan.words.size() + 1, 0);
  for (size_t i = plan.words.size(); i-- > 0;) suffix[i] = suffix[i + 1] + plan.words[i];
  const auto size = static_cast<size_t>(excess) + 1;
  std::vector<int> coins(size, std::numeric_limits<int>::max());
  std::vector<size_t> via(size, 0);
  coins[0] = 0;
  for (size_t amount = 1; amount < size; ++amount)
    for (size_t i = 1; i < plan.words.size(); ++i) {
      const auto cost = static_cast<size_t>(suffix[i]);
      if (plan.pauseWeight[i] <= 0.0 || cost > amount || coins[amount - cost] == std::numeric_limits<int>::max())
        continue;
      if (coins[amount - cost] + 1 < coins[amount]) {
        coins[amount] = coins[amount - cost] + 1;
        via[amount] = i;
      }
    }
  if (coins.back() > available) return {};
  std::vector<size_t> delayed;
  for (size_t amount = size - 1; amount > 0; amount -= static_cast<size_t>(suffix[via[amount]]))
    delayed.push_back(via[amount]);
  return delayed;
}

}  // namespace

int64_t ScheduledWordTotal(const std::vector<int>& words, const std::vector<int>& appearsAt, int frameCount) {
  int64_t total = 0;
  for (size_t i = 0; i < words.size(); ++i) total += static_cast<int64_t>(words[i]) * (frameCount - appearsAt[i]);
  return total;
}

std::vector<int> ScheduleWriting(const WritingPlan& plan) {
  const int points = static_cast<int>(plan.words.size());
  const int pauses = plan.frameCount - points;
  if (points == 0 || pauses < plan.minFinalPause) throw std::runtime_error("more points than frames");
  // More pauses held back for the end means every point appears earlier and the total grows;
  // take the first split that reaches the total, then delay a few points to land on it.
  for (int finalPause = plan.minFinalPause; finalPause <= pauses; ++finalPause) {
    std::vector<int> pausesBefore = SpreadPauses(plan.pauseWeight, pauses - finalPause);
    const int64_t excess =
        ScheduledWordTotal(plan.words, AppearanceFrames(pausesBefore), plan.frameCount) - plan.totalWords;
    if (excess < 0) continue;
    const std::vector<size_t> delayed = DelaysForExcess(plan, excess, finalPause - plan.minFinalPause);
    if (excess > 0 && delayed.empty()) continue;
    for (size_t i : delayed) ++pausesBefore[i];
    return AppearanceFrames(pausesBefore);
  }
  throw std::runtime_error("no writing schedule reaches the word total");
}

std::vector<Frame> WrittenFrames(const Frame& drawing, const std::vector<int>& appearsAt, int frameCount) {
  struct Written {
    GridPoint point;
    bool startsStroke;
  };
  std::vector<Written> order;
  for (const Stroke& stroke : drawing)
    for (size_t v = 0; v < stroke.size(); ++v) order.push_back({stroke[v], v == 0});

  std::vector<Frame> frames;
  Frame current;
  size_t next = 0;
  for (int k = 0; k < frameCount; ++k) {
    for (; next < order.size() && appearsAt[next] == k; ++next) {
      if (order[next].startsStroke) current.emplace_back();
      current.back().push_back(order[next].point);
    }
    frames.push_back(current);
  }
  return frames;
}

std::vector<int> PointWords(const Frame& drawing) {
  std::vector<int> words;
  for (const Stroke& stroke : drawing)
    for (size_t v = 0; v < stroke.size(); ++v) words.push_back(v == 0 && !words.empty() ? 3 : 2);
  return words;
}

}  // namespace strokes
