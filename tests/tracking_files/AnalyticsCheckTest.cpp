// The record-file checker on lines written by hand: each fault named by its line and field,
// a good line passing, and the levels-played requirement.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/analytics/AnalyticsCheck.h"

namespace {

using nAnalyticsCheck::CheckStream;
using nAnalyticsCheck::LevelEvent;
using Strings = std::vector<std::string>;

// One whole request without a line break, since the checker takes one request per line. The level
// is a JSON number here, which the first test expects back as text.
const char* const kGood =
    R"({"client_id":"c1","user_id":"c1","timestamp_micros":1798063447520422,)"
    R"("user_properties":{"device_ram":{"value":"24102"}},)"
    R"("events":[{"name":"level_status","params":{"level":1,"action_name":"_start","duration":0.5}}]})";

// Flattens each fault to "line: field: why", so the tests can compare faults as plain strings and
// in the order they were reported.
Strings FaultsOf(const std::string& text) {
  std::istringstream in(text);
  Strings faults;
  for (const auto& fault : CheckStream(in).faults)
    faults.push_back(std::to_string(fault.line) + ": " + fault.field + ": " + fault.why);
  return faults;
}

TEST(AnalyticsCheck, AWellFormedRequestPassesAndIsCounted) {
  std::istringstream in(std::string(kGood) + "\n" + kGood + "\n");
  const auto report = CheckStream(in);
  EXPECT_EQ(report.faults.size(), 0u);
  EXPECT_EQ(report.lines, 2u);
  EXPECT_EQ(report.events, 2u);
  ASSERT_EQ(report.levelEvents.size(), 2u);
  EXPECT_EQ(report.levelEvents[0].level, "1") << "a number reads as its text";
  EXPECT_EQ(report.levelEvents[0].action, "_start");
}

TEST(AnalyticsCheck, EachFaultIsNamedByItsLineAndField) {
  // Valid opening fields with the object left open: a case appends its events and the closing
  // brace, so the fault lies in what it adds.
  const std::string head = R"({"client_id":"c1","timestamp_micros":5,"user_properties":{},)";
  struct Case {
    std::string line;
    std::string fault;
  };
  // Each line breaks a single rule, because the loop below accepts exactly one fault per line. The
  // long property value has 37 characters, one more than the 36 allowed.
  const std::vector<Case> cases = {
      {"{\"client_id\":", "1: json: "},  // the reader's own words follow
      {"[1]", "1: line: expected a collection request object, got array"},
      {R"({"timestamp_micros":5,"user_properties":{},"events":[{"name":"a","params":{}}]})", "1: client_id: missing"},
      {R"({"client_id":"","timestamp_micros":5,"user_properties":{},"events":[{"name":"a","params":{}}]})",
       "1: client_id: must not be empty"},
      {R"({"client_id":"c","timestamp_micros":"5","user_properties":{},"events":[{"name":"a","params":{}}]})",
       "1: timestamp_micros: expected a whole number of microseconds, got string"},
      {R"({"client_id":"c","timestamp_micros":0,"user_properties":{},"events":[{"name":"a","params":{}}]})",
       "1: timestamp_micros: must be after the epoch"},
      {R"({"client_id":"c","user_properties":{},"events":[{"name":"a","params":{}}]})",
       "1: timestamp_micros: missing"},
      {head + R"("events":[]})", "1: events: a request carries at least one event"},
      {head + R"("events":[{"name":"a","params":{}}],"debug":true})",
       "1: debug: not a field of a collection request"},
      {head + R"("events":[{"name":"a","params":{"x":true}}]})",
       "1: events[0].params.x: expected text or a number, got boolean"},
      {head + R"("events":[{"name":"1st","params":{}}]})",
       "1: events[0]: event \"1st\": name: must start with a letter"},
      {head + R"("events":[{"name":"a","params":{"ga_x":"1"}}]})",
       "1: events[0]: event \"a\": parameters[0] \"ga_x\": the prefix \"ga_\" is reserved"},
      {R"({"client_id":"c","timestamp_micros":5,"user_properties":{"p":{"value":")" + std::string(37, 'v') +
           R"("}},"events":[{"name":"a","params":{}}]})",
       "1: user_properties.p: user property \"p\": value longer than 36 characters"},
      {R"({"client_id":"c","timestamp_micros":5,"user_properties":{"p":"1"},"events":[{"name":"a","params":{}}]})",
       "1: user_properties.p: expected {\"value\": text}"},
  };
  for (const Case& c : cases) {
    const Strings faults = FaultsOf(c.line);
    // Stops the test here on a wrong count, since the next check reads faults[0].
    ASSERT_EQ(faults.size(), 1u) << c.line << "\n" << ::testing::PrintToString(faults);
    // rfind with position 0 matches only at the start, so this is a prefix test. It lets the JSON
    // case leave out the parser's own wording after "1: json: ".
    EXPECT_EQ(faults[0].rfind(c.fault, 0), 0u) << faults[0];
  }
  // The blank second line is a fault of its own, and the good third line still passes after it.
  EXPECT_EQ(FaultsOf(std::string(kGood) + "\n\n" + kGood), Strings{"2: line: empty"}) << "the line is the file's";
}

TEST(AnalyticsCheck, ALevelIsPlayedThroughWhenItsFinishFollowsItsStart) {
  // Normal level 1 is complete. Level 2 has its finish before its start, which doesn't count, and
  // level 3 has only a start, as the finish with that number belongs to a special level. Special
  // level 3 is complete and 6 is only started.
  const std::vector<LevelEvent> events = {
      {"level_status", "1", "_start"},   {"level_status", "1", "_finish"},  {"level_status", "2", "_finish"},
      {"level_status", "2", "_start"},   {"level_status", "3", "_start"},   {"level_special", "3", "_start"},
      {"level_special", "3", "_finish"}, {"level_special", "6", "_start"},
  };
  // Asks for normal levels 1 to 4, so level 4, which has no event at all, is reported as never
  // started.
  EXPECT_EQ(nAnalyticsCheck::MissingNormalLevels(events, 4),
            (Strings{"level_status level 2: no \"_finish\" after its \"_start\"",
                     "level_status level 3: no \"_finish\" after its \"_start\"",
                     "level_status level 4: no \"_start\""}));
  // The argument is how many special levels are needed, not a level number: special level 3 alone
  // satisfies a requirement of one.
  EXPECT_EQ(nAnalyticsCheck::MissingSpecialLevels(events, 1), Strings{}) << "special levels by their own numbers";
  // Two separate shortfalls: level 6 was started but not finished, and only levels 3 and 6 were
  // started where three are required.
  EXPECT_EQ(nAnalyticsCheck::MissingSpecialLevels(events, 3),
            (Strings{"level_special level 6: no \"_finish\" after its \"_start\"",
                     "level_special: 2 of 3 special levels started"}));
}

}  // namespace
