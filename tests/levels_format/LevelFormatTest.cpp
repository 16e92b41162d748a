#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "levels/format/LevelFormat.h"

using namespace nDataConfig;

namespace {

// Lines of the text holding `key`: one per record when each record has a line of its own.
int LinesWith(const std::string& text, const std::string& key) {
  int lines = 0;
  size_t start = 0;
  while (start < text.size()) {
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

  StageLevelsData stage{{{"a", {{0, 1, 1, 1}, {1, 2, 2, 2}}, {{1, 0}}}, {"b", {{0, 0}}, {}}}};
  const std::string stageText = WriteStageLevelsData(stage);
  EXPECT_EQ(LinesWith(stageText, "puzzle_id"), 2);
  const auto stageBack = ParseStageLevelsData(stageText);
  ASSERT_TRUE(stageBack) << stageBack.error;
  EXPECT_EQ(*stageBack.value, stage);

  const auto levelBack = ParseLevelData(WriteLevelData(stage.levels[0]));
  ASSERT_TRUE(levelBack) << levelBack.error;
  EXPECT_EQ(*levelBack.value, stage.levels[0]);
  const auto stageRecordBack = ParseStageData(WriteStageData(map.stages[0]));
  ASSERT_TRUE(stageRecordBack) << stageRecordBack.error;
  EXPECT_EQ(*stageRecordBack.value, map.stages[0]);
}

TEST(LevelFormat, RecordWithoutStepsIsStillPlayable) {
  const auto parsed = ParseLevelData(R"({"puzzle_id":"p","tubes":[[0,1]]})");
  ASSERT_TRUE(parsed) << parsed.error;
  EXPECT_TRUE(parsed.value->steps.empty());
}

struct BadInput {
  const char* name;
  enum Kind { Level, Map, Stage } kind;
  const char* text;
  const char* error;  // a fragment the error must contain
};

class BadInputTable : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputTable, AnswersAnErrorNamingTheFault) {
  const BadInput& c = GetParam();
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
  EXPECT_NE(error.find(c.error), std::string::npos) << "error was: " << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTable,
    testing::Values(
        BadInput{"Truncated", BadInput::Level, R"({"puzzle_id":)", "malformed JSON"},
        BadInput{"Empty", BadInput::Map, "", "malformed JSON"},
        BadInput{"NotAnObject", BadInput::Level, "[1,2]", "expected an object, got array"},
        BadInput{"MissingTubes", BadInput::Level, R"({"puzzle_id":"p"})", "missing key \"tubes\""},
        BadInput{"IdNotText", BadInput::Level, R"({"puzzle_id":7,"tubes":[]})", "puzzle_id: expected a string, got integer"},
        BadInput{"BallNotInt", BadInput::Level, R"({"puzzle_id":"p","tubes":[[0,1],[0,"2"]]})",
                 "tubes[1][1]: expected an integer, got string"},
        BadInput{"BallFraction", BadInput::Level, R"({"puzzle_id":"p","tubes":[[1.5]]})",
                 "tubes[0][0]: expected an integer, got number"},
        BadInput{"NegativeColour", BadInput::Level, R"({"puzzle_id":"p","tubes":[[0,-3]]})", "tubes[0][1]: colour id -3"},
        BadInput{"HugeNumber", BadInput::Level, R"({"puzzle_id":"p","tubes":[[99999999999]]})", "out of range"},
        BadInput{"TubeNotArray", BadInput::Level, R"({"puzzle_id":"p","tubes":[3]})", "tubes[0]: expected an array"},
        BadInput{"StepsNotRows", BadInput::Level, R"({"puzzle_id":"p","tubes":[],"steps":{}})", "steps: expected an array"},
        BadInput{"MissingUpdateAt", BadInput::Map, R"({"stages":[]})", "missing key \"update_at\""},
        BadInput{"StagesNotArray", BadInput::Map, R"({"update_at":"x","stages":{}})", "stages: expected an array, got object"},
        BadInput{"StageMissingUrl", BadInput::Map, R"({"update_at":"x","stages":[{"stage_id":"a","level_count":3}]})",
                 "stages[0]: missing key \"url\""},
        BadInput{"LevelCountText", BadInput::Map,
                 R"({"update_at":"x","stages":[{"stage_id":"a","level_count":"3","url":"u"}]})",
                 "stages[0].level_count: expected an integer, got string"},
        BadInput{"LevelCountNegative", BadInput::Map,
                 R"({"update_at":"x","stages":[{"stage_id":"a","level_count":-1,"url":"u"}]})", "must be 0 or more"},
        BadInput{"MissingLevels", BadInput::Stage, R"({})", "missing key \"levels\""},
        BadInput{"NestedLevelFault", BadInput::Stage,
                 R"({"levels":[{"puzzle_id":"a","tubes":[]},{"puzzle_id":"b","tubes":[[null]]}]})",
                 "levels[1].tubes[0][0]: expected an integer, got null"}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST(LevelFormat, MissingFileIsAnErrorNotAnException) {
  const auto text = ReadTextFile("/nonexistent/mapdata.json");
  EXPECT_FALSE(text);
  EXPECT_NE(text.error.find("/nonexistent/mapdata.json"), std::string::npos);
}

}  // namespace
