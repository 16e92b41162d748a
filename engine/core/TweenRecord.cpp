#include "engine/core/TweenRecord.h"

#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace eng {
namespace {

using nlohmann::json;

constexpr std::array<std::pair<TweenKind, std::string_view>, 10> kKindNames{{
    {TweenKind::Move, "Move"},
    {TweenKind::LocalMove, "LocalMove"},
    {TweenKind::Scale, "Scale"},
    {TweenKind::Rotate, "Rotate"},
    {TweenKind::Color, "Color"},
    {TweenKind::Fade, "Fade"},
    {TweenKind::Fill, "Fill"},
    {TweenKind::Volume, "Volume"},
    {TweenKind::CameraSize, "CameraSize"},
    {TweenKind::Float, "Float"},
}};

// Why a record cannot be read; carried up to the one place that logs it.
struct RecordError {
  std::string message;
};

std::string Describe(std::string_view where, std::string_view id) {
  std::string text = "Tween record";
  if (!id.empty()) text += " \"" + std::string(id) + "\"";
  if (!where.empty()) text += " in " + std::string(where);
  return text;
}

const json* Field(const json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

void ReadString(const json& object, const char* key, std::string& out) {
  if (const json* value = Field(object, key)) {
    if (!value->is_string()) throw RecordError{std::string("\"") + key + "\" must be a text"};
    out = value->get<std::string>();
  }
}

void ReadBool(const json& object, const char* key, bool& out) {
  if (const json* value = Field(object, key)) {
    if (!value->is_boolean()) throw RecordError{std::string("\"") + key + "\" must be true or false"};
    out = value->get<bool>();
  }
}

float NumberOf(const json& value, const std::string& what) {
  if (!value.is_number()) throw RecordError{what + " must be a number"};
  const double number = value.get<double>();
  if (!std::isfinite(number)) throw RecordError{what + " must be a finite number"};
  return float(number);
}

void ReadSeconds(const json& object, const char* key, float& out) {
  if (const json* value = Field(object, key)) {
    const float seconds = NumberOf(*value, std::string("\"") + key + "\"");
    if (seconds < 0) throw RecordError{std::string("\"") + key + "\" must not be negative"};
    out = seconds;
  }
}

void ReadLoops(const json& object, int& out) {
  if (const json* value = Field(object, "loops")) {
    if (!value->is_number_integer()) throw RecordError{"\"loops\" must be a whole number"};
    const auto loops = value->get<long long>();
    out = loops < 0 ? kInfiniteLoops : loops == 0 ? 1 : int(std::min<long long>(loops, 1'000'000));
  }
}

void ReadLoopType(const json& object, LoopType& out) {
  std::string name;
  ReadString(object, "loopType", name);
  if (name.empty()) return;
  if (name == "Restart") out = LoopType::Restart;
  else if (name == "Yoyo") out = LoopType::Yoyo;
  else throw RecordError{"unknown \"loopType\" \"" + name + "\" (Restart or Yoyo)"};
}

// A value as a number or an array. Moves and scales may leave out z (0 for a move, 1 for a
// scale); a colour may leave out alpha (1).
TweenValue ValueOf(const json& value, TweenKind kind, const char* key) {
  const std::string what = std::string("\"") + key + "\"";
  const int wanted = TweenKindComponents(kind);
  TweenValue out;
  if (value.is_number()) {
    if (wanted != 1) throw RecordError{what + " must be an array of " + std::to_string(wanted) + " numbers"};
    out.v[0] = NumberOf(value, what);
    return out;
  }
  if (!value.is_array()) throw RecordError{what + " must be a number or an array of numbers"};
  const int given = int(value.size());
  const bool shortVector = wanted == 3 && given == 2;
  const bool shortColor = wanted == 4 && given == 3;
  if (given != wanted && !shortVector && !shortColor)
    throw RecordError{what + " must hold " + std::to_string(wanted) + " numbers, has " + std::to_string(given)};
  for (int i = 0; i < given; ++i) out.v[i] = NumberOf(value[i], what + "[" + std::to_string(i) + "]");
  if (shortVector) out.v[2] = kind == TweenKind::Scale ? 1.0f : 0.0f;
  if (shortColor) out.v[3] = 1;
  return out;
}

json ValueToJson(const TweenValue& value, TweenKind kind) {
  const int count = TweenKindComponents(kind);
  if (count == 1) return value.v[0];
  json array = json::array();
  for (int i = 0; i < count; ++i) array.push_back(value.v[i]);
  return array;
}

TweenRecord ReadRecord(const json& object, std::string_view where) {
  TweenRecord record;
  ReadString(object, "id", record.id);
  ReadString(object, "target", record.target);
  std::string kindName;
  ReadString(object, "kind", kindName);
  if (kindName.empty()) throw RecordError{"\"kind\" is missing"};
  const auto kind = TweenKindFromName(kindName);
  if (!kind) throw RecordError{"unknown \"kind\" \"" + kindName + "\""};
  record.kind = *kind;
  if (const json* from = Field(object, "from")) record.from = ValueOf(*from, record.kind, "from");
  const json* to = Field(object, "to");
  if (!to) throw RecordError{"\"to\" is missing"};
  record.to = ValueOf(*to, record.kind, "to");
  ReadBool(object, "relative", record.relative);
  ReadSeconds(object, "delay", record.delay);
  ReadSeconds(object, "duration", record.duration);
  std::string easeName;
  ReadString(object, "ease", easeName);
  if (!easeName.empty()) {
    if (auto ease = EaseFromName(easeName))
      record.ease = *ease;
    else
      Log::Warning(Describe(where, record.id) + ": unknown ease \"" + easeName + "\", using " +
                   std::string(EaseName(kDefaultEase)));
  }
  ReadLoops(object, record.loops);
  ReadLoopType(object, record.loopType);
  ReadBool(object, "active", record.active);
  ReadString(object, "onComplete", record.onComplete);
  return record;
}

}  // namespace

std::string_view TweenKindName(TweenKind kind) {
  for (const auto& [value, name] : kKindNames)
    if (value == kind) return name;
  return "Float";
}

std::optional<TweenKind> TweenKindFromName(std::string_view name) {
  for (const auto& [value, text] : kKindNames)
    if (text == name) return value;
  return std::nullopt;
}

int TweenKindComponents(TweenKind kind) {
  switch (kind) {
    case TweenKind::Move:
    case TweenKind::LocalMove:
    case TweenKind::Scale: return 3;
    case TweenKind::Color: return 4;
    default: return 1;
  }
}

json ToJson(const TweenRecord& record) {
  json out = {
      {"id", record.id},
      {"target", record.target},
      {"kind", TweenKindName(record.kind)},
      {"to", ValueToJson(record.to, record.kind)},
      {"relative", record.relative},
      {"delay", record.delay},
      {"duration", record.duration},
      {"ease", EaseName(record.ease)},
      {"loops", record.loops},
      {"loopType", record.loopType == LoopType::Yoyo ? "Yoyo" : "Restart"},
      {"active", record.active},
      {"onComplete", record.onComplete},
  };
  if (record.from) out["from"] = ValueToJson(*record.from, record.kind);
  return out;
}

json ToJson(const std::vector<TweenRecord>& records) {
  json out = json::array();
  for (const auto& record : records) out.push_back(ToJson(record));
  return out;
}

std::optional<TweenRecord> TweenRecordFromJson(const json& object, std::string_view where) {
  if (!object.is_object()) {
    Log::Error(Describe(where, {}) + ": expected an object, got " + object.type_name());
    return std::nullopt;
  }
  try {
    return ReadRecord(object, where);
  } catch (const RecordError& error) {
    std::string id;
    if (auto it = object.find("id"); it != object.end() && it->is_string()) id = it->get<std::string>();
    Log::Error(Describe(where, id) + ": " + error.message);
    return std::nullopt;
  }
}

std::vector<TweenRecord> TweenRecordsFromJson(const json& array, std::string_view where) {
  std::vector<TweenRecord> records;
  if (!array.is_array()) {
    Log::Error("Tween records" + (where.empty() ? std::string() : " in " + std::string(where)) +
               ": expected an array, got " + array.type_name());
    return records;
  }
  for (const auto& entry : array)
    if (auto record = TweenRecordFromJson(entry, where)) records.push_back(std::move(*record));
  return records;
}

std::vector<TweenRecord> ParseTweenRecords(std::string_view text, std::string_view where) {
  json parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    Log::Error("Tween records" + (where.empty() ? std::string() : " in " + std::string(where)) +
               ": malformed JSON");
    return {};
  }
  return TweenRecordsFromJson(parsed, where);
}

Tween ApplyRecordSettings(Tween tween, const TweenRecord& record) {
  return tween.SetEase(record.ease).SetDelay(record.delay).SetLoops(record.loops, record.loopType)
      .SetRelative(record.relative);
}

}  // namespace eng
