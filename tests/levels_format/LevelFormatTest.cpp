/*
 * Pins down how level JSON is read and written: what a valid record, stage or map becomes, and
 * what error an invalid one answers with. A parser's result converts to true when it holds a value
 * and otherwise carries an error string, so the tests check the result before they use the value.
 * Faults are named by their path in the document, such as tubes[1][1], and the path gains a prefix
 * such as levels[1] when the record sits inside a stage. Board limits are tried from both sides:
 * one past the limit in the table, and exactly at it in a test of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "levels/format/LevelFormat.h"

using namespace nDataConfig;

namespace {

// Lines of the text holding `key`: one per record when each record has a line of its own.
int LinesWith(const std::string& text, const std::string& key) {
  // Counts lines, not occurrences: two records written on one line count once, which is how the
  // round-trip test notices a writer that joins them.
  int lines = 0;
  size_t start = 0;
  while (start < text.size()) {
    // On a last line without a newline find gives npos, which min cuts to the text's size. For
    // "a\nb" the ends are 1 and 3, so `start` goes 0, 2, 4 and the loop stops after two lines.
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    lines += line.find(key) != std::string::npos ? 1 : 0;
    start = end + 1;
  }
  return lines;
}

TEST(LevelFormat, ReadsTheDocumentedExampleRecord) {
  const auto parsed = ParseLevelData(
      R"({"puzzle_id":"p1","tubes":[[1,2,1,2],[2,1,2,1],[0,0,0,0],[0,0,0,0]],"steps":[[0,2],[1,3]]})");
  ASSERT_TRUE(parsed) << parsed.error;
  EXPECT_EQ(parsed.value->puzzle_id, "p1");
  EXPECT_EQ(parsed.value->tubes.size(), 4u);
  // The two full tubes mirror each other, so a reversed slot order or a mix-up of the tubes would
  // show here.
  EXPECT_EQ(parsed.value->tubes[1], (std::vector<int>{2, 1, 2, 1}));
  EXPECT_EQ(parsed.value->steps, (std::vector<std::vector<int>>{{0, 2}, {1, 3}}));
}

TEST(LevelFormat, WritersRoundTripWithOneRecordPerLine) {
  MapData map{"v1", {{"s1", 2, "data3/stage_0001"}, {"s2", 1, "data3/stage_0002"}}};
  const std::string mapText = WriteMapData(map);
  EXPECT_EQ(LinesWith(mapText, "stage_id"), 2);
  const auto mapBack = ParseMapData(mapText);
  ASSERT_TRUE(mapBack) << mapBack.error;
  EXPECT_EQ(*mapBack.value, map);

  // The second record has no steps, so the round trip also covers an empty list.
  StageLevelsData stage{{{"a", {{0, 1, 1, 1}, {1, 2, 2, 2}}, {{1, 0}}}, {"b", {{0, 0}}, {}}}};
  const std::string stageText = WriteStageLevelsData(stage);
  EXPECT_EQ(LinesWith(stageText, "puzzle_id"), 2);
  const auto stageBack = ParseStageLevelsData(stageText);
  ASSERT_TRUE(stageBack) << stageBack.error;
  EXPECT_EQ(*stageBack.value, stage);

  // The single-record writers have parsers of their own, so they are checked apart from the whole
  // documents above.
  const auto levelBack = ParseLevelData(WriteLevelData(stage.levels[0]));
  ASSERT_TRUE(levelBack) << levelBack.error;
  EXPECT_EQ(*levelBack.value, stage.levels[0]);
  const auto stageRecordBack = ParseStageData(WriteStageData(map.stages[0]));
  ASSERT_TRUE(stageRecordBack) << stageRecordBack.error;
  EXPECT_EQ(*stageRecordBack.value, map.stages[0]);
}

// The table below holds the contrast: absent tubes are an error, while absent steps read as an
// empty list.
TEST(LevelFormat, RecordWithoutStepsIsStillPlayable) {
  const auto parsed = ParseLevelData(R"({"puzzle_id":"p","tubes":[[0,1]]})");
  ASSERT_TRUE(parsed) << parsed.error;
  EXPECT_TRUE(parsed.value->steps.empty());
}

// One row of the table. The texts are held as bare pointers, so what they point to must live until
// the tests have run: string literals, or the constants defined below.
struct BadInput {
  const char* name;
  // Chooses which parser the row goes through, and with it the root that the error's path starts
  // from.
  enum Kind { Level, Map, Stage } kind;
  const char* text;
  const char* error;  // a fragment the error must contain
};

class BadInputTable : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputTable, AnswersAnErrorNamingTheFault) {
  const BadInput& c = GetParam();
  // Each parser has its own result type, so the outcome is copied into these two variables and
  // checked once after the switch.
  std::string error;
  bool ok = false;
  switch (c.kind) {
    case BadInput::Level: {
      const auto r = ParseLevelData(c.text);
      ok = bool(r);
      error = r.error;
      break;
    }
    case BadInput::Map: {
      const auto r = ParseMapData(c.text);
      ok = bool(r);
      error = r.error;
      break;
    }
    case BadInput::Stage: {
      const auto r = ParseStageLevelsData(c.text);
      ok = bool(r);
      error = r.error;
      break;
    }
  }
  EXPECT_FALSE(ok);
  // Searches for a fragment, so a row may leave out the parts of the message that it does not fix,
  // such as the exact column.
  EXPECT_NE(error.find(c.error), std::string::npos) << "error was: " << error;
}

// A level record of `tubes` tubes, each of `slots` slots holding colour `colour` in the top slot.
std::string Level(int tubes, int slots, int colour = 1) {
  // Level(2, 3) gives the tubes [1,0,0] and [1,0,0]. The ball stands above empty slots, which the
  // reader accepts; the order of zeros and balls is checked on the shipped content instead.
  std::string tube = "[" + std::to_string(colour);
  for (int s = 1; s < slots; ++s) tube += ",0";
  tube += "]";
  std::string text = R"({"puzzle_id":"p","tubes":[)";
  for (int t = 0; t < tubes; ++t) text += (t ? "," : "") + tube;
  return text + "]}";
}

// Texts kept alive for the table below.
const std::string kTwentyOneTubes = Level(21, 4);
// One slot past the limit of 8, as the 21 tubes above are one past 20 and colour 15 below is one
// past 14. The rows keep the c_str() of these strings, so they must not become locals or
// temporaries.
const std::string kNineSlots = Level(2, 9);
const std::string kColourFifteen = Level(2, 4, 15);

// The lambda makes each row's name part of the test's name, so names must be unique and made of
// letters and digits. Numbers fail in three ways: 1.5 is not an integer, 99999999999 does not fit
// a 32-bit int, and 1e400 is beyond a double (about 1.8e308) yet must still be reported with its
// field's path. The Truncated text is 13 characters long, so its error points at the end of the
// text.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTable,
    testing::Values(
        BadInput{"Truncated", BadInput::Level, R"({"puzzle_id":)", "puzzle_id: malformed JSON at line 1, column 13"},
        BadInput{"Empty", BadInput::Map, "", "malformed JSON"},
        BadInput{"NotAnObject", BadInput::Level, "[1,2]", "expected an object, got array"},
        BadInput{"MissingTubes", BadInput::Level, R"({"puzzle_id":"p"})", "tubes: missing"},
        BadInput{"IdNotText", BadInput::Level, R"({"puzzle_id":7,"tubes":[[1]]})", "puzzle_id: expected a string, got integer"},
        BadInput{"BallNotInt", BadInput::Level, R"({"puzzle_id":"p","tubes":[[0,1],[0,"2"]]})",
                 "tubes[1][1]: expected an integer, got string"},
        BadInput{"BallFraction", BadInput::Level, R"({"puzzle_id":"p","tubes":[[1.5]]})",
                 "tubes[0][0]: expected an integer, got number"},
        BadInput{"HugeNumber", BadInput::Level, R"({"puzzle_id":"p","tubes":[[99999999999]]})",
                 "tubes[0][0]: number out of range"},
        BadInput{"NumberBeyondDouble", BadInput::Level, R"({"puzzle_id":"x","tubes":[[1e400]]})",
                 "tubes[0][0]: number out of range (line 1, column"},
        BadInput{"TubeNotArray", BadInput::Level, R"({"puzzle_id":"p","tubes":[3]})", "tubes[0]: expected an array"},
        BadInput{"StepsNotRows", BadInput::Level, R"({"puzzle_id":"p","tubes":[[1]],"steps":{}})", "steps: expected an array"},
        // Records the board cannot show.
        BadInput{"NoTubes", BadInput::Level, R"({"puzzle_id":"p","tubes":[]})", "tubes: a level needs at least one tube"},
        BadInput{"MoreTubesThanThePool", BadInput::Level, kTwentyOneTubes.c_str(), "tubes: 21 tubes, but the board holds at most 20"},
        BadInput{"TubeOfNoSlots", BadInput::Level, R"({"puzzle_id":"p","tubes":[[1],[]]})", "tubes[1]: a tube needs at least one slot"},
        BadInput{"MoreSlotsThanAnchors", BadInput::Level, kNineSlots.c_str(), "tubes[0]: 9 slots, but a tube has at most 8"},
        BadInput{"ColourWithoutPicture", BadInput::Level, kColourFifteen.c_str(), "tubes[0][0]: colour id 15 has no ball picture"},
        BadInput{"NegativeColour", BadInput::Level, R"({"puzzle_id":"p","tubes":[[0,-3]]})", "tubes[0][1]: colour id -3"},
        // Maps and stages.
        BadInput{"StagesNotArray", BadInput::Map, R"({"update_at":"x","stages":{}})", "stages: expected an array, got object"},
        BadInput{"MissingStages", BadInput::Map, R"({"update_at":"x"})", "stages: missing"},
        BadInput{"StageMissingUrl", BadInput::Map, R"({"update_at":"x","stages":[{"stage_id":"a","level_count":3}]})",
                 "stages[0].url: missing"},
        BadInput{"StageMissingCount", BadInput::Map, R"({"stages":[{"stage_id":"a","url":"u"}]})", "stages[0].level_count: missing"},
        BadInput{"LevelCountText", BadInput::Map,
                 R"({"update_at":"x","stages":[{"stage_id":"a","level_count":"3","url":"u"}]})",
                 "stages[0].level_count: expected an integer, got string"},
        BadInput{"LevelCountNegative", BadInput::Map,
                 R"({"update_at":"x","stages":[{"stage_id":"a","level_count":-1,"url":"u"}]})",
                 "stages[0].level_count: expected an integer of 0 or more, got -1"},
        BadInput{"LevelCountBeyondDouble", BadInput::Map,
                 R"({"update_at":"x","stages":[{"stage_id":"a","level_count":1e400,"url":"u"}]})",
                 "stages[0].level_count: number out of range"},
        BadInput{"UrlNotText", BadInput::Map, R"({"update_at":"x","stages":[{"stage_id":"a","level_count":1,"url":5}]})",
                 "stages[0].url: expected a string, got integer"},
        BadInput{"MissingLevels", BadInput::Stage, R"({})", "levels: missing"},
        BadInput{"NestedLevelFault", BadInput::Stage,
                 R"({"levels":[{"puzzle_id":"a","tubes":[[1]]},{"puzzle_id":"b","tubes":[[null]]}]})",
                 "levels[1].tubes[0][0]: expected an integer, got null"},
        BadInput{"NestedBeyondDouble", BadInput::Stage, "{\"levels\":[{\"puzzle_id\":\"a\",\n\"tubes\":[[1,-1e999]]}]}",
                 "levels[0].tubes[0][1]: number out of range (line 2, column"},
        BadInput{"NestedNoTubes", BadInput::Stage, R"({"levels":[{"puzzle_id":"a","tubes":[[1]]},{"puzzle_id":"b","tubes":[]}]})",
                 "levels[1].tubes: a level needs at least one tube"}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

// The counterpart of the table's limit rows: 20 tubes, 8 slots and colour 14 are the last values
// accepted. Level(3, 3, 0) shows that a board without balls also parses.
TEST(LevelFormat, TheBoardsLimitsThemselvesAreAccepted) {
  for (const std::string& text : {Level(20, 4), Level(2, 8), Level(1, 1, 14), Level(3, 3, 0)}) {
    const auto parsed = ParseLevelData(text);
    EXPECT_TRUE(parsed) << text << ": " << parsed.error;
  }
  EXPECT_EQ(BoardFault(LevelData{"p", {{1, 0}, {0, 0}}, {}}), "");
  EXPECT_EQ(BoardFault(LevelData{"p", {{1, 0}, {0, 16}}, {}}), "tubes[1][1]: colour id 16 has no ball picture (0 is an empty slot, balls are 1 to 14)");
  // The limits passed in, not the defaults, decide the answer and appear in its text: with one
  // colour allowed, id 2 is refused and the range reads "1 to 1".
  EXPECT_EQ(BoardFault(LevelData{"p", {{1, 2}}, {}}, BoardLimits{20, 8, 1}), "tubes[0][1]: colour id 2 has no ball picture (0 is an empty slot, balls are 1 to 1)");
}

TEST(LevelFormat, CarriedFieldsMayBeMissingWithAWarningNamingThem) {
  // Must exist before the parse, since it is what the warnings are looked up in.
  eng::LogCapture log;
  // The second argument goes in front of each warning, so the log tells which map is at fault. The
  // stage still has its count and url, whose absence is an error and not a warning.
  const auto map = ParseMapData(R"({"stages":[{"level_count":3,"url":"data3/stage_0001"}]})", "Level map data3/mapdata");
  ASSERT_TRUE(map) << map.error;
  EXPECT_EQ(map.value->update_at, "");
  EXPECT_EQ(map.value->stages[0].stage_id, "");
  EXPECT_EQ(map.value->stages[0].url, "data3/stage_0001");
  EXPECT_TRUE(log.ContainsFragment("Level map data3/mapdata: update_at: missing"));
  EXPECT_TRUE(log.ContainsFragment("Level map data3/mapdata: stages[0].stage_id: missing"));

  // Drops the map's warnings, so that the count of one below belongs to the stage alone.
  log.Clear();
  const auto stage = ParseStageLevelsData(R"({"levels":[{"tubes":[[1]]}]})");
  ASSERT_TRUE(stage) << stage.error;
  EXPECT_EQ(stage.value->levels[0].puzzle_id, "");
  EXPECT_TRUE(log.ContainsFragment("levels[0].puzzle_id: missing"));
  // The record also lacks steps, so exactly one warning shows that absent steps are not reported.
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Warning), 1u);

  log.Clear();
  ASSERT_TRUE(ParseLevelData(R"({"puzzle_id":"p","tubes":[[1]]})"));
  EXPECT_EQ(log.Records().size(), 0u) << "a complete record reads quietly";
}

// The path has to be in the error because callers may pass the text on as it is, as the
// shipped-level checks do.
TEST(LevelFormat, MissingFileIsAnErrorNotAnException) {
  const auto text = ReadTextFile("/nonexistent/mapdata.json");
  EXPECT_FALSE(text);
  EXPECT_NE(text.error.find("/nonexistent/mapdata.json"), std::string::npos);
}

}  // namespace
