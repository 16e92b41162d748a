#pragma once
// A map file together with every stage file it names, read from an asset folder.
#include <string>
#include <vector>

#include "gameplay/rules/Board.h"
#include "levels/format/LevelFormat.h"

namespace nLevelContent {

// The three maps the game ships, by resource path.
inline constexpr const char* kNormalMap = "data3/mapdata";        // the default pool
inline constexpr const char* kAlternativeMap = "data/mapdata";    // pool 1
inline constexpr const char* kSpecialMap = "data_specified_level/mapdata";

// A normal level is played with hidden balls at zero-based index a >= 4 with (a - 4) % 3 == 0
// (shown levels 5, 8, 11, ...). Special levels never are.
bool IsHideLevelIndex(int index);

struct LoadedStage {
  nDataConfig::StageData stage;
  nDataConfig::StageLevelsData levels;
};

struct LoadedMap {
  std::string resourcePath;
  nDataConfig::MapData map;
  std::vector<LoadedStage> stages;  // one per map stage, in order
  std::vector<std::string> errors;  // empty when everything loaded

  // The records in play order (each stage's first "level_count" records, stage after stage).
  struct Entry {
    int index;   // zero-based level index of the walk
    int stage;   // index into stages
    int record;  // index into that stage's levels
    const nDataConfig::LevelData* level;
  };
  std::vector<Entry> Entries() const;
};

// Path of the file behind a resource path: root + "/" + path + ".json".
std::string ResourceFile(const std::string& assetRoot, const std::string& resourcePath);

// Reads a map and its stage files. Failures are collected in `errors` with the file named;
// the stages that could be read are kept.
LoadedMap LoadMap(const std::string& assetRoot, const std::string& mapResourcePath);

// Board of a record, hidden balls built when `hide`.
nGameplay::rules::Board BoardOf(const nDataConfig::LevelData& level, bool hide);
std::vector<nGameplay::rules::Move> StepsOf(const nDataConfig::LevelData& level);
std::vector<std::vector<int>> StepsToRows(const std::vector<nGameplay::rules::Move>& moves);

}  // namespace nLevelContent

#include <functional>

namespace nLevelContent {

// Runs work(i) for i in [0, count) on `jobs` threads (0: one per core). Work items must be
// independent; results belong in slots indexed by i.
void ParallelFor(size_t count, unsigned jobs, const std::function<void(size_t)>& work);

}  // namespace nLevelContent
