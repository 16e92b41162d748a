// Checks over every shipped level file (read from the build's asset folder): format, the limits
// of the board, the pools' shape, and that every record's "steps" wins its board under the
// shared move rule, hidden balls included where the level is played with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "gameplay/rules/Board.h"
#include "levels/format/LevelFormat.h"
#include "levels/solver/Solver.h"
#include "tools/content/Content.h"

namespace {

using nlohmann::json;
using nLevelContent::LoadedMap;

// The shipped content stays well inside what the board can show (nDataConfig::kBoardLimits).
constexpr int kMaxTubes = 16;
// The reader itself accepts up to 20 tubes of 8 slots, so a file can load without errors and still
// break these tighter bounds.
constexpr int kMaxCapacity = 6;

// What the tests expect of one map. `special` switches off the hidden-ball rule, the first-level
// check, the difficulty curve and the multiple-of-3 rule. `minimumLevels` is a floor on the summed
// stage counts, not an exact size.
struct Pool {
  const char* resourcePath;
  bool special;
  int minimumLevels;
};

// The fixture loads its maps by walking this array, so kPools[p] and (*maps_)[p] are the same
// pool. Tests that need both rely on that shared order.
const Pool kPools[] = {
    {nLevelContent::kNormalMap, false, 1000},
    {nLevelContent::kAlternativeMap, false, 2000},
    {nLevelContent::kSpecialMap, true, 200},
};

// std::string cannot be built from the null that getenv gives for an unset variable, so that case
// becomes an empty string, which SetUp then reports.
std::string AssetRoot() {
  const char* root = std::getenv("TUBESORT_ASSETS");
  return root ? root : "";
}

// The file's JSON, or null with the reason added to `errors`.
json ReadJson(const std::string& file, std::vector<std::string>& errors) {
  const auto text = nDataConfig::ReadTextFile(file);
  if (!text) {
    // The reader's error already names the file, so no path is put in front here as it is for the
    // parse error below.
    errors.push_back(text.error);
    return json();
  }
  eng::JsonDocument document = eng::ParseJson(*text.value);
  if (!document) {
    errors.push_back(file + ": " + document.error);
    return json();
  }
  return std::move(*document.value);
}

// Comparing a whole set finds both a missing key and an extra one, and makes the order of keys in
// the file irrelevant.
std::set<std::string> KeysOf(const json& object) {
  std::set<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.insert(key);
  return keys;
}

// `index` counts from 0 through the whole pool, so shown levels 5, 8 and 11 arrive here as 4, 7
// and 10.
bool IsHide(const Pool& pool, int index) { return !pool.special && nDataConfig::IsHideLevel(index); }

// Every file is read once (as raw JSON, for the key checks) and turned into the records.
struct Shipped {
  std::map<std::string, json> files;  // file path -> its JSON (discarded when unreadable)
  std::vector<LoadedMap> maps;        // one per pool
};

// Collects errors in the result instead of failing at once. A bad map ends the load, since there
// are no stage urls to follow; a bad stage is noted and the next one is still read.
LoadedMap LoadPool(const Pool& pool, std::map<std::string, json>& files) {
  LoadedMap loaded;
  loaded.resourcePath = pool.resourcePath;
  const std::string mapFile = nLevelContent::ResourceFile(AssetRoot(), pool.resourcePath);
  // The assignment yields the element stored in `files`, so the reference is to the kept JSON and
  // not to a temporary. std::map leaves its elements in place when others are added.
  const json& mapJson = files[mapFile] = ReadJson(mapFile, loaded.errors);
  auto map = nDataConfig::MapDataFromJson(mapJson);
  if (!map) {
    loaded.errors.push_back(mapFile + ": " + map.error);
    return loaded;
  }
  loaded.map = *map.value;
  for (const auto& stage : loaded.map.stages) {
    const std::string stageFile = nLevelContent::ResourceFile(AssetRoot(), stage.url);
    // Added before the stage is read, so a stage that fails keeps its place with an empty level
    // list, and back() further down is this same entry.
    loaded.stages.push_back({stage, {}});
    const json& stageJson = files[stageFile] = ReadJson(stageFile, loaded.errors);
    auto levels = nDataConfig::StageLevelsDataFromJson(stageJson);
    if (!levels) {
      loaded.errors.push_back(stageFile + ": " + levels.error);
      continue;
    }
    loaded.stages.back().levels = std::move(*levels.value);
  }
  return loaded;
}

// Loads the content once for the whole suite, because the tests only read it. The suite set-up
// runs before SetUp, so with the variable unset the load is still tried; its errors wait in the
// maps and SetUp stops each test.
class ShippedLevels : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    shipped_ = new Shipped();
    for (const Pool& pool : kPools) shipped_->maps.push_back(LoadPool(pool, shipped_->files));
    maps_ = &shipped_->maps;
  }
  static void TearDownTestSuite() {
    // maps_ points into this object, so both pointers are cleared along with it.
    delete shipped_;
    shipped_ = nullptr;
    maps_ = nullptr;
  }
  // A fatal failure in SetUp keeps the test body from running, so no test goes on with an empty
  // root.
  void SetUp() override { ASSERT_FALSE(AssetRoot().empty()) << "TUBESORT_ASSETS is not set"; }

  // The path must be spelled by ResourceFile, as it was when loading. An unknown path adds a null
  // entry instead of throwing, and the callers' is_object checks turn that into a failure.
  static const json& File(const std::string& path) { return shipped_->files[path]; }

  static Shipped* shipped_;
  static std::vector<LoadedMap>* maps_;
};

Shipped* ShippedLevels::shipped_ = nullptr;
std::vector<LoadedMap>* ShippedLevels::maps_ = nullptr;

// Looks at the raw JSON because the reader is more lenient than shipped files may be: it only
// warns when update_at, stage_id or puzzle_id is absent, and it accepts a record without steps.
TEST_F(ShippedLevels, EveryFileParsesWithExactKeysAndTypes) {
  for (size_t p = 0; p < std::size(kPools); ++p) {
    const LoadedMap& loaded = (*maps_)[p];
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(loaded.errors.empty()) << loaded.errors.front();
    const json& map = File(nLevelContent::ResourceFile(AssetRoot(), kPools[p].resourcePath));
    ASSERT_TRUE(map.is_object()) << kPools[p].resourcePath;
    EXPECT_EQ(KeysOf(map), (std::set<std::string>{"update_at", "stages"}));
    EXPECT_TRUE(map.at("update_at").is_string());
    for (const json& stage : map.at("stages")) {
      EXPECT_EQ(KeysOf(stage), (std::set<std::string>{"stage_id", "level_count", "url"}));
      EXPECT_TRUE(stage.at("stage_id").is_string() && stage.at("url").is_string() &&
                  stage.at("level_count").is_number_integer());
      const std::string url = stage.at("url").get<std::string>();
      const json& levels = File(nLevelContent::ResourceFile(AssetRoot(), url));
      ASSERT_TRUE(levels.is_object()) << url;
      EXPECT_EQ(KeysOf(levels), (std::set<std::string>{"levels"})) << url;
      for (const json& level : levels.at("levels")) {
        // Fatal, because at() below throws when a key is absent.
        ASSERT_EQ(KeysOf(level), (std::set<std::string>{"puzzle_id", "tubes", "steps"})) << url;
        EXPECT_TRUE(level.at("puzzle_id").is_string()) << url;
        for (const json& tube : level.at("tubes"))
          for (const json& id : tube) EXPECT_TRUE(id.is_number_integer()) << url;
        for (const json& step : level.at("steps")) {
          // Fatal, because indexing a const JSON array past its end is undefined, and the next
          // check reads both elements.
          ASSERT_TRUE(step.is_array() && step.size() == 2) << url << " " << level.at("puzzle_id");
          EXPECT_TRUE(step[0].is_number_integer() && step[1].is_number_integer()) << url;
        }
      }
    }
  }
}

// Paths are compared as plain strings, so ResourceFile and the directory iterator have to spell
// the same file in the same way.
TEST_F(ShippedLevels, NoStrayFilesBesideTheMapsAndTheirStages) {
  std::set<std::string> named;
  for (const LoadedMap& loaded : *maps_) {
    named.insert(nLevelContent::ResourceFile(AssetRoot(), loaded.resourcePath));
    for (const auto& stage : loaded.map.stages) named.insert(nLevelContent::ResourceFile(AssetRoot(), stage.url));
  }
  // The iterator does not descend: a subfolder is itself an entry and fails as a stray. A folder
  // that does not exist makes it throw, which fails the test too.
  for (const char* folder : {"data", "data3", "data_specified_level"})
    for (const auto& entry : std::filesystem::directory_iterator(AssetRoot() + "/" + folder))
      EXPECT_TRUE(named.count(entry.path().string())) << "not named by any map: " << entry.path();
}

TEST_F(ShippedLevels, PoolsHaveTheirSizeInStagesOfTwentyToFifty) {
  for (size_t p = 0; p < std::size(kPools); ++p) {
    const LoadedMap& loaded = (*maps_)[p];
    ASSERT_FALSE(loaded.map.stages.empty()) << kPools[p].resourcePath;
    int total = 0;
    for (const auto& stage : loaded.stages) {
      EXPECT_GE(stage.stage.level_count, 20) << stage.stage.url;
      EXPECT_LE(stage.stage.level_count, 50) << stage.stage.url;
      // The total below adds up declared counts, so this is what ties it to records really read. A
      // stage that failed to load has 0 levels and fails here.
      EXPECT_EQ(static_cast<int>(stage.levels.levels.size()), stage.stage.level_count) << stage.stage.url;
      total += stage.stage.level_count;
    }
    EXPECT_GE(total, kPools[p].minimumLevels) << kPools[p].resourcePath;
    // The walk repeats the last stage; a multiple of 3 keeps each level's hidden-ball status.
    if (!kPools[p].special) {
      // One index in three hides balls: 4, 7, 10 and so on, those with remainder 1. With a last
      // stage of 20, the record met at index 40 returns at 60, and the remainder goes from 1 to 0;
      // with 21 it returns at 61, remainder 1 again.
      EXPECT_EQ(loaded.map.stages.back().level_count % 3, 0) << kPools[p].resourcePath;
    }
  }
}

TEST_F(ShippedLevels, BoardsStayWithinTheBoardLimits) {
  for (const LoadedMap& loaded : *maps_)
    for (const auto& entry : loaded.Entries()) {
      const auto& tubes = entry.level->tubes;
      const std::string& id = entry.level->puzzle_id;
      // An empty string is BoardFault's answer for a board it accepts.
      EXPECT_EQ(nDataConfig::BoardFault(*entry.level), "") << id;
      EXPECT_GE(tubes.size(), 2u) << id;
      EXPECT_LE(tubes.size(), static_cast<size_t>(kMaxTubes)) << id;
      // For example, [0,0,3,1] passes the last check of this loop, while [0,3,0,1] has a gap under
      // a ball and fails.
      for (const auto& tube : tubes) {
        EXPECT_GE(tube.size(), 1u) << id;
        EXPECT_LE(tube.size(), static_cast<size_t>(kMaxCapacity)) << id;
        // Free slots stand above the balls: the zeros lead the top-first array.
        EXPECT_TRUE(std::is_partitioned(tube.begin(), tube.end(), [](int ball) { return ball == 0; })) << id;
      }
    }
}

TEST_F(ShippedLevels, HiddenBallLevelsStartWithEveryTubeFullOrEmpty) {
  for (size_t p = 0; p < std::size(kPools); ++p)
    for (const auto& entry : (*maps_)[p].Entries()) {
      if (!IsHide(kPools[p], entry.index)) continue;
      for (const auto& tube : entry.level->tubes) {
        // [1,2,1,2] counts 4 of 4 and [0,0,0,0] counts 0, so both pass; [0,1,2,1] counts 3 of 4
        // and fails.
        const auto balls = std::count_if(tube.begin(), tube.end(), [](int ball) { return ball != 0; });
        EXPECT_TRUE(balls == 0 || balls == static_cast<long>(tube.size())) << entry.level->puzzle_id;
      }
    }
}

// Tubes are numbered from 0, so the step {1, 0} is the second tube onto the first. The legality
// loop has to run before ApplyMove, which changes the board.
TEST_F(ShippedLevels, FirstLevelIsOneMoveFromTheSecondTubeOntoTheFirst) {
  for (size_t p = 0; p < std::size(kPools); ++p) {
    if (kPools[p].special) continue;
    const auto entries = (*maps_)[p].Entries();
    ASSERT_GE(entries.size(), 2u);
    const auto& first = *entries[0].level;
    EXPECT_EQ(first.steps, (std::vector<std::vector<int>>{{1, 0}})) << first.puzzle_id;
    nGameplay::rules::Board board = nLevelContent::BoardOf(first, false);
    // Taken from the starting board and used for both win checks, so the board is judged before
    // and after the move against the same counts.
    const auto census = board.MakeCensus();
    EXPECT_FALSE(nGameplay::rules::IsWon(board, census));
    // No other move exists, so the tutorial's two taps are the only way through.
    for (int from = 0; from < board.TubeCount(); ++from)
      for (int to = 0; to < board.TubeCount(); ++to)
        EXPECT_EQ(nGameplay::rules::CanMove(board, {from, to}), from == 1 && to == 0) << from << "->" << to;
    ASSERT_GT(nGameplay::rules::ApplyMove(board, {1, 0}), 0);
    EXPECT_TRUE(nGameplay::rules::IsWon(board, census));

    const auto& second = *entries[1].level;
    // Bounds the length of the recorded solution; a shorter one may exist.
    EXPECT_GE(second.steps.size(), 2u) << second.puzzle_id;
    EXPECT_LE(second.steps.size(), 6u) << second.puzzle_id;
  }
}

// Ids must be unique across the pools together, so their set lives outside the loop. Boards are
// compared within one pool, so two pools may share a board.
TEST_F(ShippedLevels, NoBoardRepeatsAndPuzzleIdsAreUnique) {
  std::set<std::string> ids;
  for (const LoadedMap& loaded : *maps_) {
    std::map<std::string, std::string> boards;  // canonical key -> puzzle id
    for (const auto& entry : loaded.Entries()) {
      EXPECT_TRUE(ids.insert(entry.level->puzzle_id).second) << "puzzle_id repeats: " << entry.level->puzzle_id;
      const std::string key = nLevelSolver::CanonicalKey(nLevelContent::BoardOf(*entry.level, false));
      // Two boards with an empty key would look like repeats of each other, so an empty key stops
      // the test first.
      ASSERT_FALSE(key.empty()) << entry.level->puzzle_id;
      // emplace leaves an existing entry alone, so on a repeat `it` still names the first level
      // that had this board.
      const auto [it, fresh] = boards.emplace(key, entry.level->puzzle_id);
      EXPECT_TRUE(fresh) << entry.level->puzzle_id << " repeats the board of " << it->second;
    }
  }
}

TEST_F(ShippedLevels, StepsWinEveryBoardUnderTheMoveRule) {
  for (size_t p = 0; p < std::size(kPools); ++p)
    for (const auto& entry : (*maps_)[p].Entries()) {
      const bool hide = IsHide(kPools[p], entry.index);
      nGameplay::rules::Board board = nLevelContent::BoardOf(*entry.level, hide);
      // Built from the record's own arrays, so the counts are the same whether or not the board
      // hides balls.
      const auto census = nGameplay::rules::Census::FromTubeArrays(entry.level->tubes);
      EXPECT_FALSE(nGameplay::rules::IsWon(board, census)) << entry.level->puzzle_id << " starts won";
      // Plays the steps on `board` itself and answers -1 when none is refused. The starts-won
      // check must therefore come before it and the win check after.
      const int refused = nGameplay::rules::ReplayMoves(board, nLevelContent::StepsOf(*entry.level));
      ASSERT_EQ(refused, -1) << entry.level->puzzle_id << (hide ? " (hidden balls)" : "") << ": step " << refused
                             << " is not a legal move on " << nGameplay::rules::Describe(board);
      EXPECT_TRUE(nGameplay::rules::IsWon(board, census)) << entry.level->puzzle_id << ": steps do not win";
    }
}

struct Shape {
  int colours = 0;
  int empties = 0;
  std::set<int> capacities;
};

// For the tubes [1,2,1,2], [2,1,2,1] and two of [0,0,0,0] this gives 2 colours, 2 empties and the
// capacities {4}.
Shape ShapeOf(const nDataConfig::LevelData& level) {
  Shape shape;
  const auto census = nGameplay::rules::Census::FromTubeArrays(level.tubes);
  // Ids need not be consecutive, so those with no balls are skipped. Counting starts at 1 because
  // 0 is an empty slot.
  for (int id = 1; id <= census.MaxId(); ++id) shape.colours += census.Count(id) > 0 ? 1 : 0;
  for (const auto& tube : level.tubes) {
    shape.capacities.insert(static_cast<int>(tube.size()));
    shape.empties += std::all_of(tube.begin(), tube.end(), [](int ball) { return ball == 0; }) ? 1 : 0;
  }
  return shape;
}

TEST_F(ShippedLevels, NormalCurveStartsSmallAndReachesTwelveToFourteenColours) {
  for (size_t p = 0; p < std::size(kPools); ++p) {
    if (kPools[p].special) continue;
    const auto entries = (*maps_)[p].Entries();
    std::map<int, int> levelsByCapacity;
    int largeBoards = 0;
    for (const auto& entry : entries) {
      const Shape shape = ShapeOf(*entry.level);
      // Indexes 1 to 9 are shown levels 2 to 10. The first level is left out because it is the
      // one-move tutorial.
      if (entry.index >= 1 && entry.index < 10) {
        EXPECT_GE(shape.colours, 2) << entry.level->puzzle_id;
        EXPECT_LE(shape.colours, 4) << entry.level->puzzle_id;
      }
      if (entry.index >= 1) {
        EXPECT_GE(shape.empties, 1) << entry.level->puzzle_id;
        EXPECT_LE(shape.empties, 2) << entry.level->puzzle_id;
      }
      // Of the 100 levels in this range, 70 must have at least 12 colours. The upper end of 14
      // needs no check here, since the reader refuses higher colour ids.
      if (entry.index >= 300 && entry.index < 400 && shape.colours >= 12) ++largeBoards;
      // A level with mixed tubes counts once for each capacity it has, however many tubes share
      // it, so the sums can exceed the number of levels.
      for (int capacity : shape.capacities) ++levelsByCapacity[capacity];
    }
    EXPECT_GE(largeBoards, 70) << "levels 301-400 should mostly hold 12 to 14 colours";
    // Mostly capacity 4, with some 3, 5 and 6.
    const int levels = static_cast<int>(entries.size());
    EXPECT_GT(levelsByCapacity[4], levels / 2);
    // With 1000 levels this asks for more than 20 of each capacity. One that never occurs reads as
    // 0 and fails.
    for (int capacity : {3, 5, 6}) EXPECT_GT(levelsByCapacity[capacity], levels / 50) << "capacity " << capacity;
  }
}

// The content checks read through the game's level reader, so a record the board cannot show
// fails them with the field named, as a number beyond double does.
TEST(ContentLoading, RefusesRecordsTheBoardCannotShow) {
  namespace fs = std::filesystem;
  // The process id keeps runs that happen at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("tubesort_content_" + std::to_string(::getpid()));
  fs::create_directories(root / "data3");
  // The temporary stream closes at the end of the statement, so the text is on disk before LoadMap
  // reads it. The count of 2 matches the two records in each stage file written below.
  std::ofstream(root / "data3/mapdata.json") << R"({"update_at":"t","stages":[{"stage_id":"s","level_count":2,"url":"data3/stage_0001"}]})";
  const std::string fine = R"({"puzzle_id":"ok","tubes":[[1],[0]],"steps":[]})";
  std::string twentyOne = R"({"puzzle_id":"many","tubes":[)";
  for (int t = 0; t < 21; ++t) twentyOne += t ? ",[1]" : "[1]";
  twentyOne += "]}";
  // The records leave out "steps", which the reader allows, so the named fault is the one error
  // expected.
  struct Case {
    std::string record;
    const char* error;
  } cases[] = {
      {R"({"puzzle_id":"none","tubes":[]})", "levels[1].tubes: a level needs at least one tube"},
      {twentyOne, "levels[1].tubes: 21 tubes, but the board holds at most 20"},
      {R"({"puzzle_id":"tall","tubes":[[1,1,1,1,1,1,1,1,1]]})", "levels[1].tubes[0]: 9 slots, but a tube has at most 8"},
      {R"({"puzzle_id":"hollow","tubes":[[1],[]]})", "levels[1].tubes[1]: a tube needs at least one slot"},
      {R"({"puzzle_id":"colour","tubes":[[15]]})", "levels[1].tubes[0][0]: colour id 15 has no ball picture"},
      {R"({"puzzle_id":"minus","tubes":[[-1]]})", "levels[1].tubes[0][0]: colour id -1 has no ball picture"},
      {R"({"puzzle_id":"x","tubes":[[1e400]]})", "levels[1].tubes[0][0]: number out of range"},
  };
  for (const Case& c : cases) {
    // Opening the stream empties the file, so each case replaces the last. The good record comes
    // first, which makes the faulty one levels[1] and proves that the index is reported.
    std::ofstream(root / "data3/stage_0001.json") << R"({"levels":[)" << fine << "," << c.record << "]}";
    const LoadedMap loaded = nLevelContent::LoadMap(root.string(), nLevelContent::kNormalMap);
    ASSERT_EQ(loaded.errors.size(), 1u) << c.record;
    EXPECT_NE(loaded.errors[0].find(c.error), std::string::npos) << loaded.errors[0];
    EXPECT_TRUE(loaded.Entries().empty()) << "a refused stage file gives no records";
  }
  fs::remove_all(root);
}

}  // namespace
