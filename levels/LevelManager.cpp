/*
 * Turns the player's stored level index into a level record and advances that index. A lookup
 * picks a map, walks it to a stage and a record within that stage, then takes the stage's levels
 * from a cache or loads them through GameData. Normal levels choose between two maps by pool
 * number, which is worked out anew on each lookup; special levels have one map and their own index
 * and cache.
 */
#include "levels/LevelManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "levels/GameData.h"
#include "monetization/SdkBridge.h"
#include "playerdata/PersistentData.h"
#include "tracking/TrackerLogEvent.h"

namespace nController::nLevelManager {

int LevelManager::PoolFor(int playingLevel) {
  const int pool = ParsePoolNumber(SdkBridge::GetRemoteConfigData("level_pool", "2"));
  // From kAlwaysPoolOneFromLevel on, the level alone decides and the configured number is ignored.
  return playingLevel >= kAlwaysPoolOneFromLevel ? 1 : pool;
}

void LevelManager::CheckLevelPool() { levelPool = PoolFor(PersistentData::PlayingLevel().Value()); }

const MapData& LevelManager::NormalMapOfPool(int pool) {
  return pool == 1 ? nDataConfig::GameData::NormalMapData() : nDataConfig::GameData::NormalMapData2();
}

std::optional<LevelData> LevelManager::RecordAt(const MapData& map, int index, const std::string& keyPrefix,
                                                std::map<std::string, StageLevelsData>& cache, bool logLookups) {
  auto position = WalkStages(map, index);
  if (!position) {
    eng::Log::Error("No level for index " + std::to_string(index) + ": the level map has no playable stage");
    return std::nullopt;
  }
  const auto& stage = map.stages[position->stage];
  // For normal levels the prefix carries the pool number, so the same url used in pools 1 and 2
  // gets two entries.
  const std::string key = keyPrefix + stage.url;
  auto cached = cache.find(key);
  if (cached != cache.end()) {
    if (logLookups) eng::Log::Info("Level pool existed");
  } else {
    if (logLookups) {
      eng::Log::Info("Get new level pool");
      eng::Log::Info("nDataConfig.StageData " + stage.url);
    }
    auto loaded = nDataConfig::GameData::LoadStage(stage.url);
    // A failed load leaves no cache entry, so the next lookup tries the file again.
    if (!loaded) return std::nullopt;
    cached = cache.emplace(key, std::move(*loaded)).first;
  }
  const auto& levels = cached->second.levels;
  // The position comes from the map alone, so a file shorter than its stage's count shows up here:
  // with 8 levels, records 0 to 7 exist and 8 is refused.
  if (position->record >= int(levels.size())) {
    eng::Log::Error("Stage file " + stage.url + " holds " + std::to_string(levels.size()) +
                    " levels but its stage promises " + std::to_string(stage.level_count));
    return std::nullopt;
  }
  return levels[position->record];
}

const MapData& LevelManager::CurrentNormalMap() {
  CheckLevelPool();
  return NormalMapOfPool(levelPool);
}

std::optional<LevelData> LevelManager::GetPlayingLevelData() {
  // Must come first: it refreshes levelPool, from which the cache key below is built.
  const MapData& map = CurrentNormalMap();
  const int index = PersistentData::PlayingLevel().Value();
  return RecordAt(map, index, "pool_" + std::to_string(levelPool) + "_stage_", dictsLevelData, false);
}

std::optional<LevelData> LevelManager::GetPlayingSpecialLevelData() {
  const int index = PersistentData::PlayingLevelSpecial().Value();
  return RecordAt(nDataConfig::GameData::SpecialMapData(), index, "special_level_stage_", dictsSpecialLevelData, true);
}

void LevelManager::IncreaseNormalLevel() {
  const int next = PersistentData::PlayingLevel().Value() + 1;
  PersistentData::PlayingLevel().Value(next);
  nTracker::TrackerLogEvent::SetUserPropertyLevel(next);
}

void LevelManager::IncreaseSpecialLevel() {
  PersistentData::PlayingLevelSpecial().Value(PersistentData::PlayingLevelSpecial().Value() + 1);
}

bool LevelManager::IsNextLevelIsSpecialLevel() {
  const bool special = PersistentData::PlayingLevel().Value() % 5 == 0;
  eng::Log::Info(special ? "True" : "False");
  return special;
}

long long LevelManager::NormalLevelCount(int playingLevel) {
  long long total = 0;
  // Negative counts add nothing: stages of 20, -3 and 30 levels give 50.
  for (const auto& stage : NormalMapOfPool(PoolFor(playingLevel)).stages) total += std::max(0, stage.level_count);
  return total;
}

bool LevelManager::IsPastCatalogueEnd() {
  CheckLevelPool();
  const int level = PersistentData::PlayingLevel().Value();
  // Indexes start at 0, so 50 levels cover 0 to 49 and index 50 is the first past the end.
  return level >= NormalLevelCount(level);
}

bool LevelManager::IsHideLevel(int playingLevel) { return nDataConfig::IsHideLevel(playingLevel); }

void LevelManager::Reset() {
  levelPool = 2;
  dictsLevelData.clear();
  dictsSpecialLevelData.clear();
}

}  // namespace nController::nLevelManager
