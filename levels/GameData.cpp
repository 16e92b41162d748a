/*
 * Reads level maps and stage files from the game's resources and keeps the three maps in static
 * storage. Both loaders follow the same path: read the text, parse it, and log the reason on
 * failure. Until Init or SetMaps has run, the maps are default-constructed.
 */
#include "levels/GameData.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace nDataConfig {

std::optional<MapData> GameData::LoadMap(const std::string& resourcePath) {
  auto text = eng::Resources::LoadText(resourcePath);
  if (!text) {
    eng::Log::Error("Level map missing: " + resourcePath);
    return std::nullopt;
  }
  auto parsed = ParseMapData(*text, "Level map " + resourcePath);
  if (!parsed) {
    eng::Log::Error("Level map " + resourcePath + " is malformed: " + parsed.error);
    return std::nullopt;
  }
  // A map without stages can parse well but offers no level to look up, so it is refused like a
  // broken one.
  if (parsed.value->stages.empty()) {
    eng::Log::Error("Level map " + resourcePath + " has no stages");
    return std::nullopt;
  }
  return std::move(parsed.value);
}

std::optional<StageLevelsData> GameData::LoadStage(const std::string& resourcePath) {
  auto text = eng::Resources::LoadText(resourcePath);
  if (!text) {
    eng::Log::Error("Stage file missing: " + resourcePath);
    return std::nullopt;
  }
  auto parsed = ParseStageLevelsData(*text, "Stage file " + resourcePath);
  if (!parsed) {
    eng::Log::Error("Stage file " + resourcePath + " is malformed: " + parsed.error);
    return std::nullopt;
  }
  // The number of levels is not checked here; LevelManager compares its record index with the
  // list's size.
  return std::move(parsed.value);
}

void GameData::Init() {
  normal_ = LoadMap(kNormalMapPath).value_or(MapData{});
  normal2_ = LoadMap(kNormalMap2Path).value_or(MapData{});
  special_ = LoadMap(kSpecialMapPath).value_or(MapData{});
}

void GameData::SetMaps(MapData normal, MapData normal2, MapData special) {
  normal_ = std::move(normal);
  normal2_ = std::move(normal2);
  special_ = std::move(special);
}

}  // namespace nDataConfig
