#pragma once
// The level files: map files that list stages, stage files that hold level records, and the
// level records themselves. Field names are the JSON keys. Parsing never throws: every parse
// function answers either the value or a text that names the field at fault and why (a missing
// field, a wrong type, a number out of range, malformed JSON), for the caller to log.
//
// Fields the game reads are required ("tubes", "stages", "level_count", "url", "levels"); the
// ones it only carries ("puzzle_id", "stage_id", "update_at") read as empty when missing, with
// a logged warning (prefixed by `source`, e.g. the file, when given). A level record the board
// cannot show (see BoardLimits) is refused.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "levels/format/BoardLimits.h"

namespace nDataConfig {

// One level: "puzzle_id", "tubes" (one array per tube, top ball first, 0 for an empty slot,
// array length = capacity), "steps" (a solution as [from, to] pairs of 0-based tube indexes;
// carried with the record, never needed to play it).
struct LevelData {
  std::string puzzle_id;
  std::vector<std::vector<int>> tubes;
  std::vector<std::vector<int>> steps;

  friend bool operator==(const LevelData&, const LevelData&) = default;
};

// One stage of a map: "stage_id" (carried), "level_count" (levels of the stage the level walk
// uses), "url" (resource path of the stage file, relative to the asset root, without extension).
struct StageData {
  std::string stage_id;
  int level_count = 0;
  std::string url;

  friend bool operator==(const StageData&, const StageData&) = default;
};

// A map file: "update_at" (carried) and "stages" in play order.
struct MapData {
  std::string update_at;
  std::vector<StageData> stages;

  friend bool operator==(const MapData&, const MapData&) = default;
};

// A stage file: "levels", index 0 first.
struct StageLevelsData {
  std::vector<LevelData> levels;

  friend bool operator==(const StageLevelsData&, const StageLevelsData&) = default;
};

// Either a value or the reason there is none.
template <class T>
struct Parsed {
  std::optional<T> value;
  std::string error;  // empty when value is set

  static Parsed Ok(T v) { return {std::move(v), {}}; }
  static Parsed Fail(std::string why) { return {std::nullopt, std::move(why)}; }
  explicit operator bool() const { return value.has_value(); }
};

// From JSON text. Malformed JSON answers "malformed JSON at line L, column C: ..." and a number
// too large to read answers "<field>: number out of range (...)".
Parsed<LevelData> ParseLevelData(std::string_view text, std::string_view source = {});
Parsed<StageData> ParseStageData(std::string_view text, std::string_view source = {});
Parsed<MapData> ParseMapData(std::string_view text, std::string_view source = {});
Parsed<StageLevelsData> ParseStageLevelsData(std::string_view text, std::string_view source = {});

// From an already parsed JSON value (the error names the path inside it, e.g.
// "levels[3].tubes[1][0]: expected an integer, got string").
Parsed<LevelData> LevelDataFromJson(const nlohmann::json& json, std::string_view source = {});
Parsed<StageData> StageDataFromJson(const nlohmann::json& json, std::string_view source = {});
Parsed<MapData> MapDataFromJson(const nlohmann::json& json, std::string_view source = {});
Parsed<StageLevelsData> StageLevelsDataFromJson(const nlohmann::json& json, std::string_view source = {});

// Why the board cannot show a level ("tubes[2]: 9 slots, but a tube has at most 8"): no tubes,
// more tubes than the board holds, a tube of no slots or more slots than it has, a colour id
// without a ball picture. Empty when the record fits.
std::string BoardFault(const LevelData& level, const BoardLimits& limits = kBoardLimits);

nlohmann::json ToJson(const LevelData& level);
nlohmann::json ToJson(const StageData& stage);
nlohmann::json ToJson(const MapData& map);
nlohmann::json ToJson(const StageLevelsData& stage);

// Minified JSON text.
std::string WriteLevelData(const LevelData& level);
std::string WriteStageData(const StageData& stage);
// Compact but readable: one stage or level record per line.
std::string WriteMapData(const MapData& map);
std::string WriteStageLevelsData(const StageLevelsData& stage);

// Reads a whole file; the error names the path when it cannot be read.
Parsed<std::string> ReadTextFile(const std::string& path);

}  // namespace nDataConfig
