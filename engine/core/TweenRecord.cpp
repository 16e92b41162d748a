/*
 * Converts tween records between JSON and TweenRecord values, and copies their timing onto tweens.
 * Text is parsed, split into array entries, and each entry gets its own JsonReader, which
 * ReadLogged passes to ReadRecord. The field helpers there return false only when a given value
 * cannot be used; the reader then holds the reason and ReadLogged writes it to the log together
 * with the record's id. Fields that are absent or null keep the defaults of TweenRecord, apart
 * from the required kind and end value. Writing goes the other way through ToJson and shares the
 * kind table and component counts with reading.
 */
#include "engine/core/TweenRecord.h"

#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

using nlohmann::json;

// One table serves both directions. A kind without a row here would be written as "Float", and its
// own name would be refused on reading.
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

// Builds the opening of a log line and drops whichever part is empty: id "show" and source "hud"
// give: Tween record "show" in hud.
std::string Describe(std::string_view where, std::string_view id) {
  std::string text = "Tween record";
  if (!id.empty()) text += " \"" + std::string(id) + "\"";
  if (!where.empty()) text += " in " + std::string(where);
  return text;
}

// A member that was given: null counts as absent, as for a field left unset.
std::optional<JsonReader> Given(const JsonReader& object, const char* key) {
  JsonReader field = object.Field(key);
  if (!field.Present() || field.IsNull()) return std::nullopt;
  return field;
}

// True means nothing is wrong, which includes an absent key; out is then untouched and keeps its
// default. False means a value was given but is not a string. ReadBool, ReadSeconds and ReadLoops
// follow the same convention, so ReadRecord can chain them all.
bool ReadString(const JsonReader& object, const char* key, std::string& out) {
  const auto field = Given(object, key);
  if (!field) return true;
  auto text = field->String();
  if (text) out = std::move(*text);
  return text.has_value();
}

bool ReadBool(const JsonReader& object, const char* key, bool& out) {
  const auto field = Given(object, key);
  if (!field) return true;
  const auto value = field->Bool();
  if (value) out = *value;
  return value.has_value();
}

// Since out is written only after a successful read, an absent delay stays 0 and an absent
// duration stays 1.
bool ReadSeconds(const JsonReader& object, const char* key, float& out) {
  const auto field = Given(object, key);
  if (!field) return true;
  const auto seconds = field->Float(0);
  if (seconds) out = *seconds;
  return seconds.has_value();
}

bool ReadLoops(const JsonReader& object, int& out) {
  const auto field = Given(object, "loops");
  if (!field) return true;
  const auto loops = field->Int();
  // Brings the count into the range tweens understand: -5 becomes -1 (endless), 0 becomes 1, and
  // 2000000 is cut to 1000000.
  if (loops) out = *loops < 0 ? kInfiniteLoops : *loops == 0 ? 1 : std::min(*loops, 1'000'000);
  return loops.has_value();
}

bool ReadLoopType(const JsonReader& object, LoopType& out) {
  std::string name;
  if (!ReadString(object, "loopType", name)) return false;
  // An empty string counts as absent here, so the default loop type stays.
  if (name.empty()) return true;
  if (name == "Restart") out = LoopType::Restart;
  else if (name == "Yoyo") out = LoopType::Yoyo;
  else object.Field("loopType").Fail("expected Restart or Yoyo, got \"" + name + "\"");
  // Unlike an unknown ease, an unknown loop type rejects the whole record; the reason was recorded
  // on the field just above.
  return name == "Restart" || name == "Yoyo";
}

// A value as a number or an array. Moves and scales may leave out z (0 for a move, 1 for a
// scale); a colour may leave out alpha (1).
std::optional<TweenValue> ValueOf(const JsonReader& in, TweenKind kind) {
  const int wanted = TweenKindComponents(kind);
  TweenValue out;
  // Both calls pass a reader obtained from Given, so absent and null values have been ruled out
  // before this dereference.
  const json& value = *in.Value();
  if (value.is_number()) {
    // A bare number is accepted only for kinds with one component. A scale of 2 is refused, not
    // spread over three axes.
    if (wanted != 1) {
      in.FailExpected("an array of " + std::to_string(wanted) + " numbers");
      return std::nullopt;
    }
    const auto number = in.Float();
    if (!number) return std::nullopt;
    out.v[0] = *number;
    return out;
  }
  if (!value.is_array()) {
    in.FailExpected("a number or an array of numbers");
    return std::nullopt;
  }
  const int given = int(value.size());
  // The two short forms allowed: [x, y] for a three-number kind and [r, g, b] for a colour. Other
  // lengths must match exactly, so a one-number kind also accepts [0.5].
  const bool shortVector = wanted == 3 && given == 2;
  const bool shortColor = wanted == 4 && given == 3;
  if (given != wanted && !shortVector && !shortColor) {
    in.Fail("expected " + std::to_string(wanted) + " numbers, got " + std::to_string(given));
    return std::nullopt;
  }
  // Runs to the given count, not the wanted one, because a short form has no last item to read.
  // The length check above keeps the index within the four slots of v.
  for (int i = 0; i < given; ++i) {
    const auto number = in.Item(size_t(i)).Float();
    if (!number) return std::nullopt;
    out.v[size_t(i)] = *number;
  }
  // The missing z must leave the object as it was in depth: [5, 2] becomes 5, 2, 0 for a move but
  // 5, 2, 1 for a scale, where 0 would flatten it.
  if (shortVector) out.v[2] = kind == TweenKind::Scale ? 1.0f : 0.0f;
  if (shortColor) out.v[3] = 1;
  return out;
}

// Writes the form ValueOf reads: a bare number for one component, otherwise the full array, so no
// short form has to be filled in when it is read back.
json ValueToJson(const TweenValue& value, TweenKind kind) {
  const int count = TweenKindComponents(kind);
  if (count == 1) return value.v[0];
  json array = json::array();
  for (int i = 0; i < count; ++i) array.push_back(value.v[i]);
  return array;
}

bool ReadKind(const JsonReader& object, TweenKind& out) {
  std::string name;
  if (!ReadString(object, "kind", name)) return false;
  // ReadString also succeeds for an absent key, so the empty name is what reveals that the
  // required kind is missing.
  if (name.empty()) {
    object.Field("kind").Fail("missing");
    return false;
  }
  const auto kind = TweenKindFromName(name);
  if (!kind) {
    object.Field("kind").Fail("unknown kind \"" + name + "\"");
    return false;
  }
  out = *kind;
  return true;
}

// Needs record.kind to be set already, since the kind decides how many numbers are expected and
// what fills a short form.
bool ReadValues(const JsonReader& object, TweenRecord& record) {
  if (const auto from = Given(object, "from")) {
    record.from = ValueOf(*from, record.kind);
    // A start value that was given but is unreadable rejects the record. Going on without it would
    // silently mean "start from the current value".
    if (!record.from) return false;
  }
  const auto to = Given(object, "to");
  if (!to) {
    object.Field("to").Fail("missing");
    return false;
  }
  const auto value = ValueOf(*to, record.kind);
  if (value) record.to = *value;
  return value.has_value();
}

// An unknown ease name only warns: the default ease still plays the record.
bool ReadEase(const JsonReader& object, std::string_view where, TweenRecord& record) {
  std::string easeName;
  // Only an unknown name is forgiven; an ease that is not a string still rejects the record.
  if (!ReadString(object, "ease", easeName)) return false;
  if (easeName.empty()) return true;
  if (auto ease = EaseFromName(easeName))
    record.ease = *ease;
  else
    Log::Warning(Describe(where, record.id) + ": unknown ease \"" + easeName + "\", using " +
                 std::string(EaseName(kDefaultEase)));
  return true;
}

// The record, or nothing with the fault recorded in the reader.
std::optional<TweenRecord> ReadRecord(const JsonReader& object, std::string_view where) {
  if (!object.ExpectObject()) return std::nullopt;
  TweenRecord record;
  // The chain stops at the first fault, and its order matters: kind comes before the values that
  // depend on it, and id before ease, whose warning quotes it.
  const bool ok = ReadString(object, "id", record.id) && ReadString(object, "target", record.target) &&
                  ReadKind(object, record.kind) && ReadValues(object, record) &&
                  ReadBool(object, "relative", record.relative) && ReadSeconds(object, "delay", record.delay) &&
                  ReadSeconds(object, "duration", record.duration) && ReadEase(object, where, record) &&
                  ReadLoops(object, record.loops) && ReadLoopType(object, record.loopType) &&
                  ReadBool(object, "active", record.active) && ReadString(object, "onComplete", record.onComplete);
  if (!ok) return std::nullopt;
  return record;
}

// Reads one record and logs why when it cannot be used.
std::optional<TweenRecord> ReadLogged(const JsonReader& object, std::string_view where) {
  std::optional<TweenRecord> record = ReadRecord(object, where);
  if (record) return record;
  std::string id;
  // The partly filled record is gone by now, so the id is fetched again from the raw JSON. The
  // type checks matter because get<std::string> throws on a value that is not a string, and
  // reading records must not throw.
  if (const json* value = object.Value(); value && value->is_object())
    if (auto it = value->find("id"); it != value->end() && it->is_string()) id = it->get<std::string>();
  Log::Error(Describe(where, id) + ": " + object.Error());
  return std::nullopt;
}

std::string RecordsIn(std::string_view where) {
  return "Tween records" + (where.empty() ? std::string() : " in " + std::string(where));
}

}  // namespace

std::string_view TweenKindName(TweenKind kind) {
  for (const auto& [value, name] : kKindNames)
    if (value == kind) return name;
  return "Float";
}

std::optional<TweenKind> TweenKindFromName(std::string_view name) {
  // The comparison is exact, so "move" does not match "Move".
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
    // Covers the one-number kinds. A new kind with more components needs its own case above, or
    // ValueOf would refuse its arrays and ValueToJson would write only the first number.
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
  // Written only when set, because the absence of this key is what tells the reader to start from
  // the current value. The other keys are written even when they hold defaults.
  if (record.from) out["from"] = ValueToJson(*record.from, record.kind);
  return out;
}

json ToJson(const std::vector<TweenRecord>& records) {
  json out = json::array();
  for (const auto& record : records) out.push_back(ToJson(record));
  return out;
}

std::optional<TweenRecord> TweenRecordFromJson(const json& object, std::string_view where) {
  return ReadLogged(JsonReader(object), where);
}

std::vector<TweenRecord> TweenRecordsFromJson(const json& array, std::string_view where) {
  // Rejected entries leave no gap, so positions here can differ from those in the array: if the
  // second of three entries is bad, the third ends up at index 1.
  std::vector<TweenRecord> records;
  const JsonReader in(array);
  const auto count = in.ExpectArray();
  if (!count) {
    Log::Error(RecordsIn(where) + ": " + in.Error());
    return records;
  }
  // Each record is read on its own, so that one record's fault is not reported for the next.
  for (size_t i = 0; i < *count; ++i)
    if (auto record = ReadLogged(JsonReader(array[i], JsonItemPath("", i)), where)) records.push_back(std::move(*record));
  return records;
}

std::vector<TweenRecord> ParseTweenRecords(std::string_view text, std::string_view where) {
  const JsonDocument document = ParseJson(text);
  if (!document) {
    Log::Error(RecordsIn(where) + ": " + document.error);
    return {};
  }
  // The document has to live until this call returns, because the array is read by reference. The
  // records own their strings, so nothing points into it afterwards.
  return TweenRecordsFromJson(*document.value, where);
}

// Duration is not applied here because it is given to the builder that creates the tween. The
// record's target, active flag and onComplete event are likewise left to the caller. The returned
// handle names the same tween.
Tween ApplyRecordSettings(Tween tween, const TweenRecord& record) {
  return tween.SetEase(record.ease).SetDelay(record.delay).SetLoops(record.loops, record.loopType)
      .SetRelative(record.relative);
}

TweenRecord MakeTweenRecord(std::string id, std::string target, TweenKind kind, TweenValue from, TweenValue to,
                            float duration, Ease ease, float delay) {
  // The start value is set in every record built here, so such a record does not start from the
  // current value. Relative, loops, loop type, active and onComplete keep their defaults: one
  // absolute run that raises no event.
  TweenRecord record;
  record.id = std::move(id);
  record.target = std::move(target);
  record.kind = kind;
  record.from = from;
  record.to = to;
  record.delay = delay;
  record.duration = duration;
  record.ease = ease;
  return record;
}

}  // namespace eng
