#pragma once
// Reads back the analytics stand-in's record file (analytics.jsonl: one collection request per
// line) and says what in it the analytics service would refuse: a line that is not a
// well-formed request, or an event, parameter or user property that breaks the service's
// naming rules (platform/local/AnalyticsRules.h). It can also require that levels were played
// through: a "_start" and, after it, a "_finish" event of each normal level 1..N, and of N
// special levels (a special level reports the number of the normal level it follows).
#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace nAnalyticsCheck {

// One fault of one line: "<field>: <why>" once printed after "<file>:<line>: ".
struct Fault {
  size_t line = 0;  // 1-based
  std::string field;
  std::string why;
};

// A level event seen in the file, in file order.
struct LevelEvent {
  std::string name;    // "level_status", "level_special"
  std::string level;   // the "level" parameter
  std::string action;  // the "action_name" parameter
};

struct FileReport {
  size_t lines = 0;
  size_t events = 0;
  std::vector<Fault> faults;
  std::vector<LevelEvent> levelEvents;
};

// The faults of one line (a collection request); `events` counts its events, `levelEvents`
// gathers its level events.
std::vector<Fault> CheckLine(std::string_view text, size_t line, size_t& events, std::vector<LevelEvent>& levelEvents);

// Every line of `in`.
FileReport CheckStream(std::istream& in);

// What is missing for normal levels 1..count to have been played through: one text per level
// without a "level_status" "_start", or without a "_finish" after its first "_start".
std::vector<std::string> MissingNormalLevels(const std::vector<LevelEvent>& events, int count);
// The same for the first `count` special levels that a "level_special" "_start" names, and a
// text when fewer were started.
std::vector<std::string> MissingSpecialLevels(const std::vector<LevelEvent>& events, int count);

}  // namespace nAnalyticsCheck
