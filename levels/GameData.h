#pragma once
// The three level maps, loaded once at start-up.
#include <optional>
#include <string>

#include "levels/format/LevelFormat.h"
#include "levels/format/LevelRules.h"

namespace nDataConfig {

class GameData {
 public:
  static constexpr const char* kNormalMapPath = kNormalMapResource;    // pool 1
  static constexpr const char* kNormalMap2Path = kNormalMap2Resource;  // every other pool
  static constexpr const char* kSpecialMapPath = kSpecialMapResource;

  // Parses the three maps. A map that is missing or malformed is logged and left empty, so the
  // level lookups that need it answer "no level" instead of failing.
  static void Init();

  static const MapData& NormalMapData() { return normal_; }
  static const MapData& NormalMapData2() { return normal2_; }
  static const MapData& SpecialMapData() { return special_; }

  // Reads one map file by resource path; nullopt (and a logged error) when it cannot be used.
  static std::optional<MapData> LoadMap(const std::string& resourcePath);
  // Reads one stage file by resource path; nullopt (and a logged error) when it cannot be used.
  static std::optional<StageLevelsData> LoadStage(const std::string& resourcePath);

  // For tests and tools: replace the maps without files.
  static void SetMaps(MapData normal, MapData normal2, MapData special);

 private:
  static inline MapData normal_;
  static inline MapData normal2_;
  static inline MapData special_;
};

}  // namespace nDataConfig
