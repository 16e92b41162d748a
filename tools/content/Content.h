#pragma once
// A map file together with every stage file it names, read from an asset folder.
#include <string>
#include <vector>

#include "gameplay/rules/Board.h"
#include "levels/format/LevelFormat.h"
#include "levels/format/LevelRules.h"

namespace nLevelContent {

// The three maps the game ships, by resource path.
inline constexpr const char* kNormalMap = nDataConfig::kNormalMap2Resource;      // the default pool
inline constexpr const char* kAlternativeMap = nDataConfig::kNormalMapResource;  // pool 1
inline constexpr const char* kSpecialMap = nDataConfig::kSpecialMapResource;

struct LoadedStage {
  nDataConfig::StageData stage;
  nDataConfig::StageLevelsData levels;
};

struct LoadedMap {
  std::string resourcePath;
  nDataConfig::MapData map;
  std::vector<LoadedStage> stages;  // one per map stage, in order (no levels where its file failed)
  std::vector<std::string> errors;  // empty when everything loaded

  // The records in play order: the game's stage walk over level indexes 0 up to the map's
  // total "level_count" (a record missing from its stage file is left out).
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
