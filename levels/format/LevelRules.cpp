/*
 * Answers three questions by plain arithmetic on the arguments, keeping no state between calls:
 * whether a level is a hide level, which record an index lands on, and what integer a text holds.
 */
#include "levels/format/LevelRules.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace nDataConfig {

bool IsHideLevel(int playingLevel) { return playingLevel >= 4 && (playingLevel - 4) % 3 == 0; }

std::optional<StagePosition> WalkStages(const MapData& map, int index) {
  if (map.stages.empty() || index < 0) return std::nullopt;
  const int last = int(map.stages.size()) - 1;
  int stage = 0;
  while (stage < last && index >= map.stages[stage].level_count) {
    // A negative count is taken as 0, so it cannot raise the index. With counts 10 and 5, index 17
    // becomes 7 on the last stage, then 7 % 5 = 2.
    index -= std::max(0, map.stages[stage].level_count);
    ++stage;
  }
  const int lastCount = map.stages[stage].level_count;
  if (index >= lastCount) {
    // On the last stage the walk keeps subtracting its count: the records cycle.
    if (lastCount <= 0) return std::nullopt;
    index %= lastCount;
  }
  return StagePosition{stage, index};
}

int ParsePoolNumber(std::string_view text) {
  size_t i = 0, n = text.size();
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (i < n && isSpace(text[i])) ++i;
  while (n > i && isSpace(text[n - 1])) --n;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == n) return 0;
  long long value = 0;
  for (; i < n; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
    value = value * 10 + (text[i] - '0');
    // Testing after each digit stops long before long long overflows; the extra 1 admits
    // -2147483648.
    if (value > std::numeric_limits<int>::max() + (negative ? 1LL : 0LL)) return 0;
  }
  return int(negative ? -value : value);
}

}  // namespace nDataConfig
