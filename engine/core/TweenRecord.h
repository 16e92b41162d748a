#pragma once
// A tween written as content: panels carry their show and hide animations as records like
//   {"id": "show", "target": "Frame/Title", "kind": "Scale", "from": [0, 0, 1], "to": [1, 1, 1],
//    "delay": 0.2, "duration": 0.5, "ease": "OutBack", "onComplete": "TitleShown"}
// Absent keys take the defaults below. Reading never throws: a record that cannot be used is
// logged as an error and skipped; an unknown ease is logged as a warning and the default used.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Ease.h"
#include "engine/core/Math.h"
#include "engine/core/Tween.h"

namespace eng {

// What a record animates. The JSON names are the enumerator names.
enum class TweenKind {
  Move,        // world position (3 values)
  LocalMove,   // position relative to the parent (3)
  Scale,       // local scale (3)
  Rotate,      // rotation about the viewing axis, degrees (1)
  Color,       // tint (4: r, g, b, a)
  Fade,        // alpha (1)
  Fill,        // fill amount of a filled image (1)
  Volume,      // audio volume (1)
  CameraSize,  // orthographic size (1)
  Float,       // any named float the target offers (1)
};

std::string_view TweenKindName(TweenKind kind);
std::optional<TweenKind> TweenKindFromName(std::string_view name);
// How many numbers a value of this kind has.
int TweenKindComponents(TweenKind kind);

// A value of up to four numbers, read as the record's kind needs it.
struct TweenValue {
  std::array<float, 4> v{0, 0, 0, 0};

  static TweenValue Of(float x) { return {{x, 0, 0, 0}}; }
  static TweenValue Of(Vec3 p) { return {{p.x, p.y, p.z, 0}}; }
  static TweenValue Of(eng::Color c) { return {{c.r, c.g, c.b, c.a}}; }
  float AsFloat() const { return v[0]; }
  Vec3 AsVec3() const { return {v[0], v[1], v[2]}; }
  eng::Color AsColor() const { return {v[0], v[1], v[2], v[3]}; }
  bool operator==(const TweenValue&) const = default;
};

struct TweenRecord {
  std::string id;                  // "id": the group it plays with ("show", "hide", ...)
  std::string target;              // "target": object path below the record's owner; empty = the owner
  TweenKind kind = TweenKind::Move;  // "kind" (required)
  std::optional<TweenValue> from;  // "from": absent = start from the current value
  TweenValue to;                   // "to" (required)
  bool relative = false;           // "relative": "to" is an offset from the start
  float delay = 0;                 // "delay", seconds
  float duration = 1;              // "duration", seconds
  Ease ease = kDefaultEase;        // "ease", by name
  int loops = 1;                   // "loops": -1 = endless
  LoopType loopType = LoopType::Restart;  // "loopType": "Restart" or "Yoyo"
  bool active = true;              // "active": inactive records are not played
  std::string onComplete;          // "onComplete": event raised when it completes; empty = none

  bool operator==(const TweenRecord&) const = default;
};

// A record of the usual shape, built in code: one animation from `from` to `to`.
TweenRecord MakeTweenRecord(std::string id, std::string target, TweenKind kind, TweenValue from, TweenValue to,
                            float duration, Ease ease, float delay = 0);

nlohmann::json ToJson(const TweenRecord& record);
nlohmann::json ToJson(const std::vector<TweenRecord>& records);
// `where` names the source in log lines (a file, a panel).
std::optional<TweenRecord> TweenRecordFromJson(const nlohmann::json& json, std::string_view where = {});
// An array of records; bad entries are logged and left out. Anything but an array gives none.
std::vector<TweenRecord> TweenRecordsFromJson(const nlohmann::json& json, std::string_view where = {});
// From JSON text holding one array of records; malformed text is logged and gives none.
std::vector<TweenRecord> ParseTweenRecords(std::string_view text, std::string_view where = {});

// Copies the record's timing onto a tween built for it: ease, delay, loops, relative.
Tween ApplyRecordSettings(Tween tween, const TweenRecord& record);

}  // namespace eng
