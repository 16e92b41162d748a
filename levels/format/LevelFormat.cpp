/*
 * Turns JSON text into level, stage and map records, and records back into text. Text is parsed to
 * a JSON value, and nested readers then walk it from the map or stage file down to rows of
 * integers. A reader that fails returns nullopt, which ends the whole read, and FromJson takes the
 * reason from the JsonReader. Warnings travel beside the result in a list and are logged only
 * after a successful read. The same limit check serves the reader and BoardFault, so both judge a
 * record alike.
 */
#include "levels/format/LevelFormat.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"

namespace nDataConfig {

using nlohmann::json;

namespace {

using eng::JsonReader;

// A record the board cannot show: which tube and slot (-1: the tubes as a whole), and why.
struct LimitFault {
  // A slot is set only together with its tube, so a path can be built tube first.
  int tube = -1;
  int slot = -1;
  std::string why;
};

// Returns the first fault found: the number of tubes, then tube by tube its length before its
// contents. For {{1, 2}, {15}} under the default limits that is tube 1, slot 0, because 15 is
// above 14. Only sizes and id ranges are checked, not whether the level can be solved.
std::optional<LimitFault> FindLimitFault(const LevelData& level, const BoardLimits& limits) {
  if (level.tubes.empty()) return LimitFault{-1, -1, "a level needs at least one tube"};
  if (int(level.tubes.size()) > limits.maxTubes)
    return LimitFault{-1, -1, std::to_string(level.tubes.size()) + " tubes, but the board holds at most " +
                                  std::to_string(limits.maxTubes)};
  for (size_t t = 0; t < level.tubes.size(); ++t) {
    const std::vector<int>& tube = level.tubes[t];
    if (tube.empty()) return LimitFault{int(t), -1, "a tube needs at least one slot"};
    if (int(tube.size()) > limits.maxSlots)
      return LimitFault{int(t), -1,
                        std::to_string(tube.size()) + " slots, but a tube has at most " + std::to_string(limits.maxSlots)};
    for (size_t s = 0; s < tube.size(); ++s)
      if (tube[s] < 0 || tube[s] > limits.maxColourId)
        return LimitFault{int(t), int(s),
                          "colour id " + std::to_string(tube[s]) + " has no ball picture (0 is an empty slot, balls are 1 to " +
                              std::to_string(limits.maxColourId) + ")"};
  }
  return std::nullopt;
}

// Warnings met while reading one text, logged once the reading is done.
using Warnings = std::vector<std::string>;

// A field the game only carries: a missing one reads as empty with a warning, a wrong type is
// still refused.
std::optional<std::string> ReadCarriedString(const JsonReader& object, std::string_view key, Warnings& warnings) {
  const JsonReader field = object.Field(key);
  if (!field.Present()) {
    warnings.push_back(field.Path() + ": missing; the game only carries it, so it reads as empty");
    return std::string();
  }
  return field.String();
}

// One bad cell drops the whole row. An empty array reads as an empty row: for a tube
// FindLimitFault refuses it later, while in "steps" it is accepted.
std::optional<std::vector<int>> ReadIntRow(const JsonReader& in) {
  const auto size = in.ExpectArray();
  if (!size) return std::nullopt;
  std::vector<int> row;
  row.reserve(*size);
  for (size_t i = 0; i < *size; ++i) {
    const auto cell = in.Item(i).Int();
    if (!cell) return std::nullopt;
    row.push_back(*cell);
  }
  return row;
}

// Rows may differ in length, as each tube's length is its own capacity.
std::optional<std::vector<std::vector<int>>> ReadIntRows(const JsonReader& in) {
  const auto size = in.ExpectArray();
  if (!size) return std::nullopt;
  std::vector<std::vector<int>> rows;
  rows.reserve(*size);
  for (size_t i = 0; i < *size; ++i) {
    auto row = ReadIntRow(in.Item(i));
    if (!row) return std::nullopt;
    rows.push_back(std::move(*row));
  }
  return rows;
}

std::optional<LevelData> ReadLevel(const JsonReader& in, Warnings& warnings) {
  if (!in.ExpectObject()) return std::nullopt;
  LevelData level;
  auto id = ReadCarriedString(in, "puzzle_id", warnings);
  if (!id) return std::nullopt;
  level.puzzle_id = std::move(*id);
  const JsonReader tubesField = in.Field("tubes");
  auto tubes = ReadIntRows(tubesField);
  if (!tubes) return std::nullopt;
  level.tubes = std::move(*tubes);
  // Runs once the tubes are known to be arrays of integers, so a wrong type is reported before a
  // limit.
  if (const auto fault = FindLimitFault(level, kBoardLimits)) {
    // The reader is moved down to the faulty element so that the message carries its full path.
    // Tube 2 with slot -1 stops at "tubes[2]"; a slot of 1 would go on to "tubes[2][1]".
    JsonReader where = tubesField;
    if (fault->tube >= 0) where = where.Item(size_t(fault->tube));
    if (fault->slot >= 0) where = where.Item(size_t(fault->slot));
    where.Fail(fault->why);
    return std::nullopt;
  }
  // "steps" is never needed to play a level, so a record without it is still playable.
  if (const JsonReader steps = in.Field("steps"); steps.Present()) {
    auto rows = ReadIntRows(steps);
    // Leaving "steps" out is fine, but a malformed one refuses the level. Its indexes are not
    // compared with the number of tubes.
    if (!rows) return std::nullopt;
    level.steps = std::move(*rows);
  }
  return level;
}

std::optional<StageData> ReadStage(const JsonReader& in, Warnings& warnings) {
  if (!in.ExpectObject()) return std::nullopt;
  StageData stage;
  auto id = ReadCarriedString(in, "stage_id", warnings);
  // Each field is read only if the one before it succeeded, so the first failure is the one
  // reported. A set url therefore means that id and count are set too, and the single test below
  // covers all three.
  const auto count = id ? in.Field("level_count").Int(0) : std::nullopt;
  auto url = count ? in.Field("url").String() : std::nullopt;
  if (!url) return std::nullopt;
  stage.stage_id = std::move(*id);
  stage.level_count = *count;
  stage.url = std::move(*url);
  return stage;
}

// An array of records, each read by `read`; nothing when any of them does not read.
template <class T, class Read>
std::optional<std::vector<T>> ReadEach(const JsonReader& array, Warnings& warnings, Read read) {
  // All or nothing: one unreadable level refuses the entire stage file, so the indexes in the
  // result match those in the file. T has to be named by the caller, as it cannot be deduced from
  // the arguments.
  const auto count = array.ExpectArray();
  if (!count) return std::nullopt;
  std::vector<T> items;
  items.reserve(*count);
  for (size_t i = 0; i < *count; ++i) {
    auto item = read(array.Item(i), warnings);
    if (!item) return std::nullopt;
    items.push_back(std::move(*item));
  }
  return items;
}

// A map with an empty "stages" array is accepted, so callers must be ready for a map without
// levels.
std::optional<MapData> ReadMap(const JsonReader& in, Warnings& warnings) {
  if (!in.ExpectObject()) return std::nullopt;
  MapData map;
  auto updateAt = ReadCarriedString(in, "update_at", warnings);
  if (!updateAt) return std::nullopt;
  map.update_at = std::move(*updateAt);
  auto stages = ReadEach<StageData>(in.Field("stages"), warnings, ReadStage);
  if (!stages) return std::nullopt;
  map.stages = std::move(*stages);
  return map;
}

std::optional<StageLevelsData> ReadStageLevels(const JsonReader& in, Warnings& warnings) {
  if (!in.ExpectObject()) return std::nullopt;
  auto levels = ReadEach<LevelData>(in.Field("levels"), warnings, ReadLevel);
  if (!levels) return std::nullopt;
  return StageLevelsData{std::move(*levels)};
}

void LogWarnings(const Warnings& warnings, std::string_view source) {
  for (const std::string& warning : warnings)
    eng::Log::Warning(source.empty() ? warning : std::string(source) + ": " + warning);
}

template <class T, class Reader>
Parsed<T> FromJson(const json& value, std::string_view source, Reader reader) {
  JsonReader in(value);
  Warnings warnings;
  std::optional<T> read = reader(in, warnings);
  // A refused record answers with its error alone; the warnings collected on the way are dropped.
  if (!read) return Parsed<T>::Fail(in.Error());
  LogWarnings(warnings, source);
  return Parsed<T>::Ok(std::move(*read));
}

template <class T, class Reader>
Parsed<T> FromText(std::string_view text, std::string_view source, Reader reader) {
  // The document owns the parsed value and has to live until the reader is done; the record
  // returned holds its own copies.
  eng::JsonDocument document = eng::ParseJson(text);
  if (!document) return Parsed<T>::Fail(document.error);
  return FromJson<T>(*document.value, source, reader);
}

json RowsToJson(const std::vector<std::vector<int>>& rows) {
  // Starts as an array because a default json value is null: no rows must be written as [], which
  // ReadIntRows can read back.
  json array = json::array();
  for (const auto& row : rows) array.push_back(row);
  return array;
}

// One element of `items` per line inside the array named `key`; everything else minified.
template <class Items>
std::string OnePerLine(json head, const std::string& key, const Items& items) {
  // The list is taken out of the head and written last by hand. The head {"update_at":"x"} loses
  // its brace and gains a comma before "stages". A stage file has no other key, so its head {}
  // shrinks to a lone brace and gets no comma.
  head.erase(key);
  std::string text = head.dump();
  text.pop_back();  // the closing brace
  if (text.size() > 1) text += ',';
  text += "\n\"" + key + "\":[";
  for (size_t i = 0; i < items.size(); ++i) {
    // The separator goes before each element, so no comma trails the last one; with no elements
    // the text still closes as a valid empty array.
    text += i == 0 ? "\n" : ",\n";
    text += ToJson(items[i]).dump();
  }
  text += "\n]}\n";
  return text;
}

}  // namespace

// Builds its path from "tubes", since it sees a lone record: a fault at tube 2, slot 1 starts with
// "tubes[2][1]: ", without the place in a file that ReadLevel's message has.
std::string BoardFault(const LevelData& level, const BoardLimits& limits) {
  const auto fault = FindLimitFault(level, limits);
  if (!fault) return {};
  std::string path = "tubes";
  if (fault->tube >= 0) path = eng::JsonItemPath(path, size_t(fault->tube));
  if (fault->slot >= 0) path = eng::JsonItemPath(path, size_t(fault->slot));
  return path + ": " + fault->why;
}

// The JSON and text variants of a type pass the same reader, so they accept and refuse the same
// records.
Parsed<LevelData> LevelDataFromJson(const json& value, std::string_view source) {
  return FromJson<LevelData>(value, source, ReadLevel);
}
Parsed<StageData> StageDataFromJson(const json& value, std::string_view source) {
  return FromJson<StageData>(value, source, ReadStage);
}
Parsed<MapData> MapDataFromJson(const json& value, std::string_view source) {
  return FromJson<MapData>(value, source, ReadMap);
}
Parsed<StageLevelsData> StageLevelsDataFromJson(const json& value, std::string_view source) {
  return FromJson<StageLevelsData>(value, source, ReadStageLevels);
}

Parsed<LevelData> ParseLevelData(std::string_view text, std::string_view source) {
  return FromText<LevelData>(text, source, ReadLevel);
}
Parsed<StageData> ParseStageData(std::string_view text, std::string_view source) {
  return FromText<StageData>(text, source, ReadStage);
}
Parsed<MapData> ParseMapData(std::string_view text, std::string_view source) {
  return FromText<MapData>(text, source, ReadMap);
}
Parsed<StageLevelsData> ParseStageLevelsData(std::string_view text, std::string_view source) {
  return FromText<StageLevelsData>(text, source, ReadStageLevels);
}

// "steps" is written even when empty, as []; the reader gives back an empty list, so the record
// compares equal after a round trip.
json ToJson(const LevelData& level) {
  return json{{"puzzle_id", level.puzzle_id}, {"tubes", RowsToJson(level.tubes)}, {"steps", RowsToJson(level.steps)}};
}

json ToJson(const StageData& stage) {
  return json{{"stage_id", stage.stage_id}, {"level_count", stage.level_count}, {"url", stage.url}};
}

json ToJson(const MapData& map) {
  json stages = json::array();
  for (const StageData& stage : map.stages) stages.push_back(ToJson(stage));
  return json{{"update_at", map.update_at}, {"stages", std::move(stages)}};
}

json ToJson(const StageLevelsData& stage) {
  json levels = json::array();
  for (const LevelData& level : stage.levels) levels.push_back(ToJson(level));
  return json{{"levels", std::move(levels)}};
}

// Writing does not check the limits, so a record that ReadLevel would refuse is written all the
// same; BoardFault tells beforehand. dump throws if a string is not valid UTF-8.
std::string WriteLevelData(const LevelData& level) { return ToJson(level).dump(); }
std::string WriteStageData(const StageData& stage) { return ToJson(stage).dump(); }
// The list is passed twice: inside the JSON, where OnePerLine erases it, and as records to write
// line by line.
std::string WriteMapData(const MapData& map) { return OnePerLine(ToJson(map), "stages", map.stages); }
std::string WriteStageLevelsData(const StageLevelsData& stage) {
  return OnePerLine(ToJson(stage), "levels", stage.levels);
}

Parsed<std::string> ReadTextFile(const std::string& path) {
  // Binary mode keeps the bytes as they are, without newline translation on platforms that do it.
  std::ifstream in(path, std::ios::binary);
  if (!in) return Parsed<std::string>::Fail("cannot open " + path);
  std::ostringstream content;
  content << in.rdbuf();
  // An empty file sets a fail state on `content`, not on `in`, so it answers Ok with an empty
  // string and it is left to the parser to refuse it.
  if (in.bad()) return Parsed<std::string>::Fail("cannot read " + path);
  return Parsed<std::string>::Ok(content.str());
}

}  // namespace nDataConfig
