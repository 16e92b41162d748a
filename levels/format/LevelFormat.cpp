#include "levels/format/LevelFormat.h"

#include <cstdint>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace nDataConfig {

using nlohmann::json;

namespace {

// Reading errors travel as this exception inside the file only; every public function
// catches it and answers a Parsed failure instead.
struct FormatError {
  std::string message;
};

std::string TypeName(const json& value) {
  if (value.is_number_integer()) return "integer";
  if (value.is_number_float()) return "number";
  return value.type_name();
}

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw FormatError{path.empty() ? what : path + ": " + what};
}

std::string Child(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
std::string Item(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }

void ExpectObject(const json& value, const std::string& path) {
  if (!value.is_object()) Fail(path, "expected an object, got " + TypeName(value));
}

const json& Member(const json& object, const std::string& path, const std::string& key) {
  const auto it = object.find(key);
  if (it == object.end()) Fail(path, "missing key \"" + key + "\"");
  return *it;
}

std::string ReadString(const json& object, const std::string& path, const std::string& key) {
  const json& value = Member(object, path, key);
  if (!value.is_string()) Fail(Child(path, key), "expected a string, got " + TypeName(value));
  return value.get<std::string>();
}

int ReadInt(const json& value, const std::string& path) {
  if (!value.is_number_integer()) Fail(path, "expected an integer, got " + TypeName(value));
  if (value.is_number_unsigned() ? value.get<unsigned long long>() > static_cast<unsigned long long>(INT32_MAX)
                                 : (value.get<long long>() < INT32_MIN || value.get<long long>() > INT32_MAX))
    Fail(path, "integer out of range");
  return value.get<int>();
}

const json& ReadArray(const json& value, const std::string& path) {
  if (!value.is_array()) Fail(path, "expected an array, got " + TypeName(value));
  return value;
}

std::vector<std::vector<int>> ReadIntRows(const json& value, const std::string& path, bool colourIds) {
  std::vector<std::vector<int>> rows;
  const json& outer = ReadArray(value, path);
  rows.reserve(outer.size());
  for (size_t i = 0; i < outer.size(); ++i) {
    const std::string rowPath = Item(path, i);
    const json& inner = ReadArray(outer[i], rowPath);
    std::vector<int> row;
    row.reserve(inner.size());
    for (size_t j = 0; j < inner.size(); ++j) {
      const std::string cellPath = Item(rowPath, j);
      const int cell = ReadInt(inner[j], cellPath);
      if (colourIds && cell < 0) Fail(cellPath, "colour id " + std::to_string(cell) + " is below 0");
      row.push_back(cell);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

LevelData ReadLevel(const json& value, const std::string& path) {
  ExpectObject(value, path);
  LevelData level;
  level.puzzle_id = ReadString(value, path, "puzzle_id");
  level.tubes = ReadIntRows(Member(value, path, "tubes"), Child(path, "tubes"), true);
  // "steps" is never needed to play a level, so a record without it is still playable.
  if (const auto steps = value.find("steps"); steps != value.end())
    level.steps = ReadIntRows(*steps, Child(path, "steps"), false);
  return level;
}

StageData ReadStage(const json& value, const std::string& path) {
  ExpectObject(value, path);
  StageData stage;
  stage.stage_id = ReadString(value, path, "stage_id");
  stage.level_count = ReadInt(Member(value, path, "level_count"), Child(path, "level_count"));
  if (stage.level_count < 0) Fail(Child(path, "level_count"), "must be 0 or more");
  stage.url = ReadString(value, path, "url");
  return stage;
}

MapData ReadMap(const json& value, const std::string& path) {
  ExpectObject(value, path);
  MapData map;
  map.update_at = ReadString(value, path, "update_at");
  const std::string stagesPath = Child(path, "stages");
  const json& stages = ReadArray(Member(value, path, "stages"), stagesPath);
  map.stages.reserve(stages.size());
  for (size_t i = 0; i < stages.size(); ++i) map.stages.push_back(ReadStage(stages[i], Item(stagesPath, i)));
  return map;
}

StageLevelsData ReadStageLevels(const json& value, const std::string& path) {
  ExpectObject(value, path);
  StageLevelsData stage;
  const std::string levelsPath = Child(path, "levels");
  const json& levels = ReadArray(Member(value, path, "levels"), levelsPath);
  stage.levels.reserve(levels.size());
  for (size_t i = 0; i < levels.size(); ++i) stage.levels.push_back(ReadLevel(levels[i], Item(levelsPath, i)));
  return stage;
}

template <class T, class Reader>
Parsed<T> FromJson(const json& value, Reader reader) {
  try {
    return Parsed<T>::Ok(reader(value, std::string()));
  } catch (const FormatError& error) {
    return Parsed<T>::Fail(error.message);
  } catch (const json::exception& error) {
    return Parsed<T>::Fail(std::string("unreadable value: ") + error.what());
  }
}

template <class T, class Reader>
Parsed<T> FromText(std::string_view text, Reader reader) {
  json value;
  try {
    value = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& error) {
    return Parsed<T>::Fail(std::string("malformed JSON: ") + error.what());
  }
  return FromJson<T>(value, reader);
}

json RowsToJson(const std::vector<std::vector<int>>& rows) {
  json array = json::array();
  for (const auto& row : rows) array.push_back(row);
  return array;
}

// One element of `items` per line inside the array named `key`; everything else minified.
template <class Items>
std::string OnePerLine(json head, const std::string& key, const Items& items) {
  head.erase(key);
  std::string text = head.dump();
  text.pop_back();  // the closing brace
  if (text.size() > 1) text += ',';
  text += "\n\"" + key + "\":[";
  for (size_t i = 0; i < items.size(); ++i) {
    text += i == 0 ? "\n" : ",\n";
    text += ToJson(items[i]).dump();
  }
  text += "\n]}\n";
  return text;
}

}  // namespace

Parsed<LevelData> LevelDataFromJson(const json& value) { return FromJson<LevelData>(value, ReadLevel); }
Parsed<StageData> StageDataFromJson(const json& value) { return FromJson<StageData>(value, ReadStage); }
Parsed<MapData> MapDataFromJson(const json& value) { return FromJson<MapData>(value, ReadMap); }
Parsed<StageLevelsData> StageLevelsDataFromJson(const json& value) {
  return FromJson<StageLevelsData>(value, ReadStageLevels);
}

Parsed<LevelData> ParseLevelData(std::string_view text) { return FromText<LevelData>(text, ReadLevel); }
Parsed<StageData> ParseStageData(std::string_view text) { return FromText<StageData>(text, ReadStage); }
Parsed<MapData> ParseMapData(std::string_view text) { return FromText<MapData>(text, ReadMap); }
Parsed<StageLevelsData> ParseStageLevelsData(std::string_view text) {
  return FromText<StageLevelsData>(text, ReadStageLevels);
}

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

std::string WriteLevelData(const LevelData& level) { return ToJson(level).dump(); }
std::string WriteStageData(const StageData& stage) { return ToJson(stage).dump(); }
std::string WriteMapData(const MapData& map) { return OnePerLine(ToJson(map), "stages", map.stages); }
std::string WriteStageLevelsData(const StageLevelsData& stage) {
  return OnePerLine(ToJson(stage), "levels", stage.levels);
}

Parsed<std::string> ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Parsed<std::string>::Fail("cannot open " + path);
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return Parsed<std::string>::Fail("cannot read " + path);
  return Parsed<std::string>::Ok(content.str());
}

}  // namespace nDataConfig
