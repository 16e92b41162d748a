/*
 * Reads particle settings from JSON, writes them back, evaluates the curves over life and keeps
 * effects by path. FromJson starts from the defaults and lets one small reader per kind of value
 * overwrite a field only when its value is good. Load asks the registered effects first, then the
 * ones already read, and only then the asset. Both stores are shared by the whole program and take
 * no lock.
 */
#include "engine/present/particles/ParticleSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace eng {
using nlohmann::json;
namespace {

// Lowest lifetime accepted from JSON, so that a particle's life is never zero long there.
constexpr float kMinLifetime = 0.001f;
// Bounds both maxParticles and a burst's count; small enough for a float to hold exactly.
constexpr int kParticleLimit = 100000;

// Effects are set up on the main thread only, like the scene objects that play them.
using EffectMap = std::map<std::string, ParticleSettings, std::less<>>;
// Made by code, by resource path.
EffectMap& Registered() {
  // Built on first use, so code that registers an effect during static initialisation already
  // finds a working map.
  static EffectMap registered;
  return registered;
}
// Assets already read, by file (another asset folder has other files).
EffectMap& Loaded() {
  static EffectMap loaded;
  return loaded;
}

// Used only to warn about misspelt keys at the top level; keys inside "shape", a burst or a curve
// entry are not checked. A new setting has to be added here as well as in FromJson and ToJson, or
// it is read and still reported as ignored.
const std::set<std::string, std::less<>>& KnownKeys() {
  static const std::set<std::string, std::less<>> keys = {
      "duration", "loop", "playOnAwake", "maxParticles", "seed", "lifetime", "speed", "startSize",
      "startSizeMultiplier", "startRotation", "rotationSpeed", "flutter", "startColor", "palette", "gravity",
      "drag", "rate", "bursts", "shape", "colorOverLife", "sizeOverLife", "picture", "space", "drawOrder"};
  return keys;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#FF8000" gives the bytes 255, 128, 0 and keeps the alpha of 255; the nine-character form fills
// in the alpha too.
std::optional<Color> ParseHexColor(const std::string& text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  int bytes[4] = {0, 0, 0, 255};
  // Each step takes the two digits after position i: i is 0, 2, 4 for seven characters and also 6
  // for nine, so i / 2 stays within the four bytes.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const int hi = HexDigit(text[i + 1]), lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i / 2] = hi * 16 + lo;
  }
  return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// Every read below records its fault in the reader (named by its field path) and leaves the
// setting as it was; FromJson logs the faults once everything is read.

std::optional<Range> ToRange(const JsonReader& in, float lo, float hi) {
  // A bare number becomes a range whose ends are equal, the form RangeJson turns back into a bare
  // number.
  if (in.Value() && in.Value()->is_number()) {
    const auto single = in.Float(lo, hi);
    return single ? std::optional<Range>(Range(*single)) : std::nullopt;
  }
  if (!in.Value() || !in.Value()->is_array() || in.Value()->size() != 2) {
    in.FailExpected("a number or [min, max]");
    return std::nullopt;
  }
  const auto a = in.Item(0).Float(lo, hi);
  // The second item is read only after a good first one, so a bad pair reports a single fault.
  const auto b = a ? in.Item(1).Float(lo, hi) : std::nullopt;
  if (!b) return std::nullopt;
  // The ends may come in either order: [0.8, 0.4] is stored as 0.4 to 0.8.
  return Range(std::min(*a, *b), std::max(*a, *b));
}

// A string must be hex and an array must hold three or four numbers in 0..1. One bad component
// refuses the whole colour, so nothing is half read.
std::optional<Color> ToColor(const JsonReader& in) {
  constexpr const char* kColour = "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])";
  const json* value = in.Value();
  if (value && value->is_string()) {
    const auto color = ParseHexColor(value->get<std::string>());
    if (!color) in.Fail(std::string("expected ") + kColour + ", got " + value->dump());
    return color;
  }
  if (!value || !value->is_array() || (value->size() != 3 && value->size() != 4)) {
    in.FailExpected(kColour);
    return std::nullopt;
  }
  // Starts opaque, so [r, g, b] gets an alpha of 1.
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < value->size(); ++i) {
    const auto v = in.Item(i).Float(0, 1);
    if (!v) return std::nullopt;
    c[i] = *v;
  }
  return Color(c[0], c[1], c[2], c[3]);
}

// An absent key is no fault: it returns quietly, and `out` keeps the default it came in with.
void ReadRange(const JsonReader& in, const char* key, Range& out, float lo, float hi) {
  const JsonReader field = in.Field(key);
  if (!field.Present()) return;
  if (auto range = ToRange(field, lo, hi)) out = *range;
}

void ReadVector(const JsonReader& in, const char* key, Vec2& out) {
  const JsonReader field = in.Field(key);
  if (!field.Present()) return;
  if (!field.Value()->is_array() || field.Value()->size() != 2) return field.FailExpected("[x, y]");
  const auto x = field.Item(0).Float();
  const auto y = x ? field.Item(1).Float() : std::nullopt;
  // Written only once both parts are read, so a bad y cannot leave a new x beside the old y. The
  // parts have no limits here, unlike those of a range.
  if (y) out = {*x, *y};
}

void ReadColor(const JsonReader& in, const char* key, Color& out) {
  const JsonReader field = in.Field(key);
  if (!field.Present()) return;
  if (auto color = ToColor(field)) out = *color;
}

// One of the given names.
template <class E, size_t N>
void ReadName(const JsonReader& in, const char* key, E& out, const std::pair<const char*, E> (&names)[N]) {
  const JsonReader field = in.Field(key);
  if (!field.Present()) return;
  // A value that is not a string matches no name and ends in the same fault as an unknown one.
  const std::string name = field.Value()->is_string() ? field.Value()->get<std::string>() : "";
  for (const auto& [text, value] : names)
    if (name == text) {
      out = value;
      return;
    }
  std::string list;
  // Joins the choices as a sentence would: "dot", "confetti" or "square".
  for (size_t i = 0; i < N; ++i) list += std::string(i == 0 ? "" : i + 1 == N ? " or " : ", ") + "\"" + names[i].first + "\"";
  field.Fail("expected " + list);
}

// A list whose entries all read, or the setting kept as it was.
template <class T, class ReadEntry>
void ReadList(const JsonReader& in, const char* key, std::vector<T>& out, ReadEntry readEntry) {
  const JsonReader field = in.Field(key);
  if (!field.Present()) return;
  const auto count = field.ExpectArray();
  if (!count) return;
  // Collected apart from `out`, so a bad third entry does not leave the first two behind. An empty
  // array is valid and empties the setting.
  std::vector<T> entries;
  for (size_t i = 0; i < *count; ++i) {
    std::optional<T> entry = readEntry(field.Item(i));
    if (!entry) return;
    entries.push_back(std::move(*entry));
  }
  out = std::move(entries);
}

// One bad burst drops the whole list. A burst without a count keeps the 10 of ParticleBurst.
void ReadBursts(const JsonReader& in, ParticleSettings& s) {
  ReadList(in, "bursts", s.bursts, [](const JsonReader& entry) -> std::optional<ParticleBurst> {
    if (!entry.ExpectObject()) return std::nullopt;
    ParticleBurst burst;
    if (!entry.Read("time", burst.time, 0, 3600)) return std::nullopt;
    if (const JsonReader count = entry.Field("count"); count.Present()) {
      const auto range = ToRange(count, 0, float(kParticleLimit));
      if (!range) return std::nullopt;
      burst.count = *range;
    }
    return burst;
  });
}

// Each part is read on its own: a bad radius is reported and keeps its default, while the size and
// direction beside it still apply.
void ReadShape(const JsonReader& outer, ParticleSettings& s) {
  const JsonReader in = outer.Field("shape");
  if (!in.Present() || !in.ExpectObject()) return;
  ReadName(in, "type", s.shape,
           {std::pair{"point", EmitterShape::Point}, std::pair{"box", EmitterShape::Box},
            std::pair{"line", EmitterShape::Line}, std::pair{"circle", EmitterShape::Circle}});
  ReadVector(in, "size", s.shapeSize);
  in.Read("radius", s.radius, 0, 1e4f);
  in.Read("direction", s.direction, -3600, 3600);
  in.Read("spread", s.spread, 0, 360);
  in.Read("radial", s.radial);
}

// Keys of a curve over life: {"time": 0..1, <value key>: ...}, sorted by time.
template <class Key, class ReadValue>
void ReadOverLife(const JsonReader& in, const char* key, std::vector<Key>& out, const char* valueKey, ReadValue readValue) {
  ReadList(in, key, out, [&](const JsonReader& entry) -> std::optional<Key> {
    if (!entry.ExpectObject()) return std::nullopt;
    // A key needs both its time and its value; the value is not looked at when the time is bad.
    const auto time = entry.Field("time").Float(0, 1);
    const auto value = time ? readValue(entry.Field(valueKey)) : std::nullopt;
    if (!value) return std::nullopt;
    return Key{*time, *value};
  });
  // Evaluate walks the keys from the front and relies on this order. The sort is stable, so two
  // keys at the same time stay as written and make a hard step: with A then B at 0.5, the result
  // is A at 0.5 and starts from B just after.
  std::stable_sort(out.begin(), out.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

void ReadPicture(const JsonReader& in, ParticleSettings& s) {
  const JsonReader field = in.Field("picture");
  if (!field.Present()) return;
  if (field.Value()->is_object()) {
    // Read before anything is set, so a bad resource leaves both the picture kind and its path as
    // they were.
    const auto resource = field.Field("resource").String();
    if (!resource) return;
    s.picture = ParticlePicture::Resource;
    s.pictureResource = *resource;
    return;
  }
  ReadName(in, "picture", s.picture,
           {std::pair{"dot", ParticlePicture::Dot}, std::pair{"confetti", ParticlePicture::Confetti},
            std::pair{"square", ParticlePicture::Square}});
}

// The inverse of ToRange.
json RangeJson(Range r) { return r.min == r.max ? json(r.min) : json::array({r.min, r.max}); }
// Four floats rather than hex, since hex would round each part to one of 256 steps.
json ColorJson(Color c) { return json::array({c.r, c.g, c.b, c.a}); }
json VecJson(Vec2 v) { return json::array({v.x, v.y}); }

// These names must match the ones ReadShape accepts, or a written effect would not read back.
const char* ShapeName(EmitterShape shape) {
  switch (shape) {
    case EmitterShape::Point: return "point";
    case EmitterShape::Box: return "box";
    case EmitterShape::Line: return "line";
    case EmitterShape::Circle: return "circle";
  }
  return "point";
}

}  // namespace

// Finds the first key at or after t and blends from the key before it. With keys at 0.2 and 0.7, t
// = 0.45 gives (0.45 - 0.2) / 0.5, halfway between their colours. Needs keys sorted by time;
// settings filled in by code are not sorted here.
Color Gradient::Evaluate(float t) const {
  if (keys.empty()) return Color::White();
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    // A key that is passed over lies before t, so the fraction below ends up above 0 and at most
    // 1.
    if (t > keys[i].time) continue;
    const float span = keys[i].time - keys[i - 1].time;
    return Lerp(keys[i - 1].color, keys[i].color, span > 0 ? (t - keys[i - 1].time) / span : 1.0f);
  }
  return keys.back().color;
}

// The same walk as Gradient::Evaluate. A curve from 1 at time 0 to 0.3 at time 1 gives 0.65 at t =
// 0.5.
float Curve::Evaluate(float t) const {
  if (keys.empty()) return 1;
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t > keys[i].time) continue;
    const float span = keys[i].time - keys[i - 1].time;
    return Lerp(keys[i - 1].value, keys[i].value, span > 0 ? (t - keys[i - 1].time) / span : 1.0f);
  }
  return keys.back().value;
}

// Works through the object in one pass and always returns usable settings: whatever cannot be read
// stays at its default. The reader gathers the faults of nested fields too, which is why they are
// logged only at the end.
ParticleSettings ParticleSettings::FromJson(const json& object, std::string_view what) {
  ParticleSettings s;
  if (!object.is_object()) {
    Log::Error(std::string(what) + ": a particle effect must be a JSON object; defaults are used");
    return s;
  }
  for (const auto& [key, value] : object.items())
    if (!KnownKeys().count(key)) Log::Warning(std::string(what) + ": unknown particle setting \"" + key + "\" ignored");

  const JsonReader in(object);
  in.Read("duration", s.duration, 0.001f, 3600);
  in.Read("loop", s.loop);
  in.Read("playOnAwake", s.playOnAwake);
  in.Read("maxParticles", s.maxParticles, 0, kParticleLimit);
  // Read through an int, so a seed in JSON lies in 0 to 0x7FFFFFFF.
  int seed = int(s.seed);
  in.Read("seed", seed, 0, 0x7FFFFFFF);
  s.seed = uint32_t(seed);
  ReadRange(in, "lifetime", s.lifetime, kMinLifetime, 3600);
  ReadRange(in, "speed", s.speed, -1e4f, 1e4f);
  ReadRange(in, "startSize", s.startSize, 0, 1e4f);
  ReadVector(in, "startSizeMultiplier", s.startSizeMultiplier);
  ReadRange(in, "startRotation", s.startRotation, -36000, 36000);
  ReadRange(in, "rotationSpeed", s.rotationSpeed, -36000, 36000);
  ReadRange(in, "flutter", s.flutter, 0, 100);
  ReadColor(in, "startColor", s.startColor);
  ReadList(in, "palette", s.palette, ToColor);
  ReadVector(in, "gravity", s.gravity);
  in.Read("drag", s.drag, 0, 1000);
  in.Read("rate", s.rate, 0, 1e5f);
  ReadBursts(in, s);
  ReadShape(in, s);
  ReadOverLife(in, "colorOverLife", s.colorOverLife.keys, "color", ToColor);
  ReadOverLife(in, "sizeOverLife", s.sizeOverLife.keys, "value", [](const JsonReader& v) { return v.Float(0, 1e4f); });
  ReadPicture(in, s);
  ReadName(in, "space", s.space, {std::pair{"world", SimulationSpace::World}, std::pair{"local", SimulationSpace::Local}});
  in.Read("drawOrder", s.drawOrder, -1000000, 1000000);
  for (const std::string& error : in.Errors()) Log::Error(std::string(what) + ": " + error + "; the default is kept");
  return s;
}

// Only text that is not JSON gives nullopt. Well-formed JSON of another kind, such as an array,
// goes to FromJson, which logs it and returns the defaults.
std::optional<ParticleSettings> ParticleSettings::Parse(std::string_view text, std::string_view what) {
  const JsonDocument document = ParseJson(text);
  if (!document) {
    Log::Error(std::string(what) + ": " + document.error);
    return std::nullopt;
  }
  return FromJson(*document.value, what);
}

// Writes every setting, defaults included, under the keys FromJson reads. The resource path is the
// exception: it appears only when the picture is a resource.
json ParticleSettings::ToJson() const {
  json out = {
      {"duration", duration},
      {"loop", loop},
      {"playOnAwake", playOnAwake},
      {"maxParticles", maxParticles},
      {"seed", seed},
      {"lifetime", RangeJson(lifetime)},
      {"speed", RangeJson(speed)},
      {"startSize", RangeJson(startSize)},
      {"startSizeMultiplier", VecJson(startSizeMultiplier)},
      {"startRotation", RangeJson(startRotation)},
      {"rotationSpeed", RangeJson(rotationSpeed)},
      {"flutter", RangeJson(flutter)},
      {"startColor", ColorJson(startColor)},
      {"gravity", VecJson(gravity)},
      {"drag", drag},
      {"rate", rate},
      {"shape",
       {{"type", ShapeName(shape)}, {"size", VecJson(shapeSize)}, {"radius", radius}, {"direction", direction},
        {"spread", spread}, {"radial", radial}}},
      {"space", space == SimulationSpace::World ? "world" : "local"},
      {"drawOrder", drawOrder},
  };
  // Made as an array from the start, because a plain json value is null and an empty palette would
  // be written as null instead of []. The lists below do the same.
  json colors = json::array();
  for (const Color& c : palette) colors.push_back(ColorJson(c));
  out["palette"] = colors;
  json burstList = json::array();
  for (const auto& b : bursts) burstList.push_back({{"time", b.time}, {"count", RangeJson(b.count)}});
  out["bursts"] = burstList;
  json colorKeys = json::array();
  for (const auto& k : colorOverLife.keys) colorKeys.push_back({{"time", k.time}, {"color", ColorJson(k.color)}});
  out["colorOverLife"] = colorKeys;
  json sizeKeys = json::array();
  for (const auto& k : sizeOverLife.keys) sizeKeys.push_back({{"time", k.time}, {"value", k.value}});
  out["sizeOverLife"] = sizeKeys;
  switch (picture) {
    case ParticlePicture::Dot: out["picture"] = "dot"; break;
    case ParticlePicture::Confetti: out["picture"] = "confetti"; break;
    case ParticlePicture::Square: out["picture"] = "square"; break;
    case ParticlePicture::Resource: out["picture"] = {{"resource", pictureResource}}; break;
  }
  return out;
}

std::optional<ParticleSettings> ParticleSettings::Load(std::string_view resourcePath) {
  // Registered effects come before any file access, so an effect made by code needs no asset and
  // hides one of the same path.
  if (auto it = Registered().find(resourcePath); it != Registered().end()) return it->second;
  // A path that fails the check is never searched for, so it has no file and no stored entry.
  const auto file = Resources::IsSafePath(resourcePath) ? Resources::Find(resourcePath) : std::nullopt;
  const std::string fileKey = file ? file->string() : std::string();
  // Without a file there is no real key, so the lookup counts only when `file` is set.
  if (auto it = Loaded().find(fileKey); file && it != Loaded().end()) return it->second;
  auto json = Resources::LoadJson(resourcePath);
  if (!json) return std::nullopt;
  // Stricter than FromJson, which would return the defaults: an asset of the wrong kind counts as
  // a failed load.
  if (!json->is_object()) {
    Log::Error("Particle effect \"" + std::string(resourcePath) + "\" must be a JSON object");
    return std::nullopt;
  }
  ParticleSettings settings = FromJson(*json, resourcePath);
  // Failed loads are not kept, so the next call tries again. A kept effect is returned without
  // parsing, so its faults are logged only when it is first read.
  if (file) Loaded().insert_or_assign(fileKey, settings);
  return settings;
}

// Replaces an effect already registered under the path. A system that has loaded its settings
// holds its own copy and does not change, and the same goes for ForgetAll.
void ParticleSettings::Register(std::string resourcePath, ParticleSettings settings) {
  Registered().insert_or_assign(std::move(resourcePath), std::move(settings));
}

void ParticleSettings::ForgetAll() {
  Registered().clear();
  Loaded().clear();
}

}  // namespace eng
