#include "engine/present/particles/ParticleSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace eng {
using nlohmann::json;
namespace {

constexpr float kMinLifetime = 0.001f;
constexpr int kParticleLimit = 100000;

// Effects are set up on the main thread only, like the scene objects that play them.
using EffectMap = std::map<std::string, ParticleSettings, std::less<>>;
// Made by code, by resource path.
EffectMap& Registered() {
  static EffectMap registered;
  return registered;
}
// Assets already read, by file (another asset folder has other files).
EffectMap& Loaded() {
  static EffectMap loaded;
  return loaded;
}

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

std::optional<Color> ParseHexColor(const std::string& text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  int bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const int hi = HexDigit(text[i + 1]), lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i / 2] = hi * 16 + lo;
  }
  return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

bool IsFiniteNumber(const json& value) { return value.is_number() && std::isfinite(value.get<double>()); }

// Reads keys of one JSON object into settings; every bad value is logged and left as it was.
class Reader {
 public:
  Reader(const json& object, std::string_view what) : object_(object), what_(what) {}

  const json* Get(const char* key) const {
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }

  void Fail(const std::string& key, const std::string& expected) const {
    Log::Error(std::string(what_) + ": \"" + key + "\" must be " + expected + "; the default is kept");
  }

  void Float(const char* key, float& out, float lo, float hi) const {
    const json* value = Get(key);
    if (!value) return;
    if (auto v = ToFloat(*value, lo, hi)) out = *v;
    else Fail(key, "a number in " + RangeText(lo, hi));
  }

  void Int(const char* key, int& out, int lo, int hi) const {
    const json* value = Get(key);
    if (!value) return;
    if (value->is_number_integer() && value->get<long long>() >= lo && value->get<long long>() <= hi)
      out = int(value->get<long long>());
    else
      Fail(key, "a whole number in [" + std::to_string(lo) + ", " + std::to_string(hi) + "]");
  }

  void Bool(const char* key, bool& out) const {
    const json* value = Get(key);
    if (!value) return;
    if (value->is_boolean()) out = value->get<bool>();
    else Fail(key, "true or false");
  }

  void RangeOf(const char* key, Range& out, float lo, float hi) const {
    const json* value = Get(key);
    if (!value) return;
    if (auto range = ToRange(*value, lo, hi)) out = *range;
    else Fail(key, "a number or [min, max] in " + RangeText(lo, hi));
  }

  void Vector(const char* key, Vec2& out) const {
    const json* value = Get(key);
    if (!value) return;
    if (value->is_array() && value->size() == 2 && IsFiniteNumber((*value)[0]) && IsFiniteNumber((*value)[1]))
      out = {(*value)[0].get<float>(), (*value)[1].get<float>()};
    else
      Fail(key, "[x, y]");
  }

  void ColorOf(const char* key, Color& out) const {
    const json* value = Get(key);
    if (!value) return;
    if (auto color = ToColor(*value)) out = *color;
    else Fail(key, "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])");
  }

  static std::optional<float> ToFloat(const json& value, float lo, float hi) {
    if (!IsFiniteNumber(value)) return std::nullopt;
    const float v = value.get<float>();
    if (v < lo || v > hi) return std::nullopt;
    return v;
  }

  static std::optional<Range> ToRange(const json& value, float lo, float hi) {
    if (auto single = ToFloat(value, lo, hi)) return Range(*single);
    if (!value.is_array() || value.size() != 2) return std::nullopt;
    auto a = ToFloat(value[0], lo, hi), b = ToFloat(value[1], lo, hi);
    if (!a || !b) return std::nullopt;
    return Range(std::min(*a, *b), std::max(*a, *b));
  }

  static std::optional<Color> ToColor(const json& value) {
    if (value.is_string()) return ParseHexColor(value.get<std::string>());
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) return std::nullopt;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < value.size(); ++i) {
      auto v = ToFloat(value[i], 0, 1);
      if (!v) return std::nullopt;
      c[i] = *v;
    }
    return Color(c[0], c[1], c[2], c[3]);
  }

  static std::string RangeText(float lo, float hi) {
    char text[64];
    std::snprintf(text, sizeof text, "[%g, %g]", double(lo), double(hi));
    return text;
  }

  const json& object_;
  std::string_view what_;
};

void ReadPalette(const Reader& in, ParticleSettings& s) {
  const json* value = in.Get("palette");
  if (!value) return;
  std::vector<Color> palette;
  if (value->is_array())
    for (const auto& entry : *value) {
      auto color = Reader::ToColor(entry);
      if (!color) return in.Fail("palette", "a list of colours");
      palette.push_back(*color);
    }
  else
    return in.Fail("palette", "a list of colours");
  s.palette = std::move(palette);
}

void ReadBursts(const Reader& in, ParticleSettings& s) {
  const json* value = in.Get("bursts");
  if (!value) return;
  const char* expected = "a list of {\"time\": seconds >= 0, \"count\": number or [min, max] >= 0}";
  if (!value->is_array()) return in.Fail("bursts", expected);
  std::vector<ParticleBurst> bursts;
  for (const auto& entry : *value) {
    if (!entry.is_object()) return in.Fail("bursts", expected);
    ParticleBurst burst;
    if (entry.contains("time")) {
      auto time = Reader::ToFloat(entry["time"], 0, 3600);
      if (!time) return in.Fail("bursts", expected);
      burst.time = *time;
    }
    if (entry.contains("count")) {
      auto count = Reader::ToRange(entry["count"], 0, float(kParticleLimit));
      if (!count) return in.Fail("bursts", expected);
      burst.count = *count;
    }
    bursts.push_back(burst);
  }
  s.bursts = std::move(bursts);
}

void ReadShape(const Reader& outer, ParticleSettings& s, std::string_view what) {
  const json* value = outer.Get("shape");
  if (!value) return;
  if (!value->is_object()) return outer.Fail("shape", "an object");
  const std::string where = std::string(what) + " shape";
  Reader in(*value, where);
  if (const json* type = in.Get("type")) {
    const std::string name = type->is_string() ? type->get<std::string>() : "";
    if (name == "point") s.shape = EmitterShape::Point;
    else if (name == "box") s.shape = EmitterShape::Box;
    else if (name == "line") s.shape = EmitterShape::Line;
    else if (name == "circle") s.shape = EmitterShape::Circle;
    else in.Fail("type", "\"point\", \"box\", \"line\" or \"circle\"");
  }
  in.Vector("size", s.shapeSize);
  in.Float("radius", s.radius, 0, 1e4f);
  in.Float("direction", s.direction, -3600, 3600);
  in.Float("spread", s.spread, 0, 360);
  in.Bool("radial", s.radial);
}

void ReadColorOverLife(const Reader& in, ParticleSettings& s) {
  const json* value = in.Get("colorOverLife");
  if (!value) return;
  const char* expected = "a list of {\"time\": 0..1, \"color\": colour}";
  if (!value->is_array()) return in.Fail("colorOverLife", expected);
  Gradient gradient;
  for (const auto& entry : *value) {
    if (!entry.is_object() || !entry.contains("time") || !entry.contains("color")) return in.Fail("colorOverLife", expected);
    auto time = Reader::ToFloat(entry["time"], 0, 1);
    auto color = Reader::ToColor(entry["color"]);
    if (!time || !color) return in.Fail("colorOverLife", expected);
    gradient.keys.push_back({*time, *color});
  }
  std::stable_sort(gradient.keys.begin(), gradient.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  s.colorOverLife = std::move(gradient);
}

void ReadSizeOverLife(const Reader& in, ParticleSettings& s) {
  const json* value = in.Get("sizeOverLife");
  if (!value) return;
  const char* expected = "a list of {\"time\": 0..1, \"value\": number >= 0}";
  if (!value->is_array()) return in.Fail("sizeOverLife", expected);
  Curve curve;
  for (const auto& entry : *value) {
    if (!entry.is_object() || !entry.contains("time") || !entry.contains("value")) return in.Fail("sizeOverLife", expected);
    auto time = Reader::ToFloat(entry["time"], 0, 1);
    auto v = Reader::ToFloat(entry["value"], 0, 1e4f);
    if (!time || !v) return in.Fail("sizeOverLife", expected);
    curve.keys.push_back({*time, *v});
  }
  std::stable_sort(curve.keys.begin(), curve.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  s.sizeOverLife = std::move(curve);
}

void ReadPicture(const Reader& in, ParticleSettings& s) {
  const json* value = in.Get("picture");
  if (!value) return;
  const char* expected = "\"dot\", \"confetti\", \"square\" or {\"resource\": path}";
  if (value->is_string()) {
    const std::string name = value->get<std::string>();
    if (name == "dot") s.picture = ParticlePicture::Dot;
    else if (name == "confetti") s.picture = ParticlePicture::Confetti;
    else if (name == "square") s.picture = ParticlePicture::Square;
    else in.Fail("picture", expected);
    return;
  }
  if (value->is_object() && value->contains("resource") && (*value)["resource"].is_string()) {
    s.picture = ParticlePicture::Resource;
    s.pictureResource = (*value)["resource"].get<std::string>();
    return;
  }
  in.Fail("picture", expected);
}

void ReadSpace(const Reader& in, ParticleSettings& s) {
  const json* value = in.Get("space");
  if (!value) return;
  const std::string name = value->is_string() ? value->get<std::string>() : "";
  if (name == "world") s.space = SimulationSpace::World;
  else if (name == "local") s.space = SimulationSpace::Local;
  else in.Fail("space", "\"world\" or \"local\"");
}

json RangeJson(Range r) { return r.min == r.max ? json(r.min) : json::array({r.min, r.max}); }
json ColorJson(Color c) { return json::array({c.r, c.g, c.b, c.a}); }
json VecJson(Vec2 v) { return json::array({v.x, v.y}); }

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

Color Gradient::Evaluate(float t) const {
  if (keys.empty()) return Color::White();
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t > keys[i].time) continue;
    const float span = keys[i].time - keys[i - 1].time;
    return Lerp(keys[i - 1].color, keys[i].color, span > 0 ? (t - keys[i - 1].time) / span : 1.0f);
  }
  return keys.back().color;
}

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

ParticleSettings ParticleSettings::FromJson(const json& object, std::string_view what) {
  ParticleSettings s;
  if (!object.is_object()) {
    Log::Error(std::string(what) + ": a particle effect must be a JSON object; defaults are used");
    return s;
  }
  for (const auto& [key, value] : object.items())
    if (!KnownKeys().count(key)) Log::Warning(std::string(what) + ": unknown particle setting \"" + key + "\" ignored");

  Reader in(object, what);
  in.Float("duration", s.duration, 0.001f, 3600);
  in.Bool("loop", s.loop);
  in.Bool("playOnAwake", s.playOnAwake);
  in.Int("maxParticles", s.maxParticles, 0, kParticleLimit);
  int seed = int(s.seed);
  in.Int("seed", seed, 0, 0x7FFFFFFF);
  s.seed = uint32_t(seed);
  in.RangeOf("lifetime", s.lifetime, kMinLifetime, 3600);
  in.RangeOf("speed", s.speed, -1e4f, 1e4f);
  in.RangeOf("startSize", s.startSize, 0, 1e4f);
  in.Vector("startSizeMultiplier", s.startSizeMultiplier);
  in.RangeOf("startRotation", s.startRotation, -36000, 36000);
  in.RangeOf("rotationSpeed", s.rotationSpeed, -36000, 36000);
  in.RangeOf("flutter", s.flutter, 0, 100);
  in.ColorOf("startColor", s.startColor);
  ReadPalette(in, s);
  in.Vector("gravity", s.gravity);
  in.Float("drag", s.drag, 0, 1000);
  in.Float("rate", s.rate, 0, 1e5f);
  ReadBursts(in, s);
  ReadShape(in, s, what);
  ReadColorOverLife(in, s);
  ReadSizeOverLife(in, s);
  ReadPicture(in, s);
  ReadSpace(in, s);
  in.Int("drawOrder", s.drawOrder, -1000000, 1000000);
  return s;
}

std::optional<ParticleSettings> ParticleSettings::Parse(std::string_view text, std::string_view what) {
  json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) {
    Log::Error(std::string(what) + ": malformed JSON");
    return std::nullopt;
  }
  return FromJson(parsed, what);
}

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
  if (auto it = Registered().find(resourcePath); it != Registered().end()) return it->second;
  const auto file = Resources::IsSafePath(resourcePath) ? Resources::Find(resourcePath) : std::nullopt;
  const std::string fileKey = file ? file->string() : std::string();
  if (auto it = Loaded().find(fileKey); file && it != Loaded().end()) return it->second;
  auto json = Resources::LoadJson(resourcePath);
  if (!json) return std::nullopt;
  if (!json->is_object()) {
    Log::Error("Particle effect \"" + std::string(resourcePath) + "\" must be a JSON object");
    return std::nullopt;
  }
  ParticleSettings settings = FromJson(*json, resourcePath);
  if (file) Loaded().insert_or_assign(fileKey, settings);
  return settings;
}

void ParticleSettings::Register(std::string resourcePath, ParticleSettings settings) {
  Registered().insert_or_assign(std::move(resourcePath), std::move(settings));
}

void ParticleSettings::ForgetAll() {
  Registered().clear();
  Loaded().clear();
}

}  // namespace eng
