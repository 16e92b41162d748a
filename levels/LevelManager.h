#pragma once
// Turns the player's progress counters into level records: the choice of pool, the stage walk,
// the special-level sequence and the caches of stage files.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "levels/format/LevelFormat.h"
#include "levels/format/LevelRules.h"

namespace nController::nLevelManager {

using nDataConfig::LevelData;
using nDataConfig::MapData;
using nDataConfig::StageLevelsData;

// The stage walk and the pool number are rules of the level files (levels/format/LevelRules.h).
using nDataConfig::ParsePoolNumber;
using nDataConfig::StagePosition;
using nDataConfig::WalkStages;

class LevelManager {
 public:
  static constexpr int kAlwaysPoolOneFromLevel = 1000;

  static inline int levelPool = 2;
  static inline std::map<std::string, StageLevelsData> dictsLevelData;
  static inline std::map<std::string, StageLevelsData> dictsSpecialLevelData;

  // Reads the remote value "level_pool" (fallback "2"); from PlayingLevel 1000 on, pool 1.
  static void CheckLevelPool();
  // The record of the current normal level, or nullopt (logged) when the content cannot give it.
  static std::optional<LevelData> GetPlayingLevelData();
  // The record of the next special level, or nullopt (logged).
  static std::optional<LevelData> GetPlayingSpecialLevelData();
  static void IncreaseNormalLevel();
  static void IncreaseSpecialLevel();
  // PlayingLevel is a multiple of 5 (0 included); written to the log too.
  static bool IsNextLevelIsSpecialLevel();
  // A normal level is a hide level when its zero-based index a >= 4 and (a - 4) % 3 == 0,
  // i.e. the shown levels 5, 8, 11, ...
  static bool IsHideLevel(int playingLevel);
  // The current normal level lies past the last level of its map, where the stage walk repeats
  // the last stage (also when the map has no level at all).
  static bool IsPastCatalogueEnd();
  // How many normal levels the map holds that the zero-based normal level `playingLevel` is
  // read from (the stages' level counts; later levels come from another pool's map).
  static long long NormalLevelCount(int playingLevel);

  // Forgets the cached stage files and the pool (tests).
  static void Reset();

 private:
  // The normal map of the current pool (the pool read again first).
  static const MapData& CurrentNormalMap();
  // The pool a normal level is read from; the map of a pool.
  static int PoolFor(int playingLevel);
  static const MapData& NormalMapOfPool(int pool);
  static std::optional<LevelData> RecordAt(const MapData& map, int index, const std::string& keyPrefix,
                                           std::map<std::string, StageLevelsData>& cache, bool logLookups);
};

}  // namespace nController::nLevelManager
