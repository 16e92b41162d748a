#pragma once
// What a particle effect looks like and does, as content: plain values with a JSON form.
//
// JSON (every key optional; a range is a number or [min, max]; a colour is "#RRGGBB",
// "#RRGGBBAA" or [r, g, b, a] in 0..1; a vector is [x, y]):
//   {
//     "duration": 1, "loop": false, "playOnAwake": false, "maxParticles": 200, "seed": 1,
//     "lifetime": [0.4, 0.8], "speed": [2, 4], "startSize": [0.1, 0.2],
//     "startSizeMultiplier": [1, 1], "startRotation": [0, 360], "rotationSpeed": [-90, 90],
//     "flutter": [1, 3],
//     "startColor": "#FFFFFF", "palette": ["#FF5A5A", "#FFD24A"],
//     "gravity": [0, -9.8], "drag": 0.5,
//     "rate": 0, "bursts": [{"time": 0, "count": 20}],
//     "shape": {"type": "point|box|line|circle", "size": [1, 0.2], "radius": 0.5,
//               "direction": 90, "spread": 360, "radial": false},
//     "colorOverLife": [{"time": 0, "color": "#FFFFFFFF"}, {"time": 1, "color": "#FFFFFF00"}],
//     "sizeOverLife": [{"time": 0, "value": 1}, {"time": 1, "value": 0}],
//     "picture": "dot|confetti|square" or {"resource": "effects/star"},
//     "space": "world|local", "drawOrder": 10
//   }
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace eng {

// A value picked uniformly between min and max for each particle.
struct Range {
  float min = 0, max = 0;
  constexpr Range() = default;
  constexpr Range(float value) : min(value), max(value) {}
  constexpr Range(float lo, float hi) : min(lo), max(hi) {}
  float At(float t) const { return min + (max - min) * t; }  // t in 0..1
  constexpr bool operator==(const Range&) const = default;
};

// A colour over a particle's life (time 0..1), linear between keys, held past the ends.
struct ColorKey {
  float time = 0;
  Color color;
  constexpr bool operator==(const ColorKey&) const = default;
};
struct Gradient {
  std::vector<ColorKey> keys;  // sorted by time; empty means white
  Color Evaluate(float t) const;
  bool operator==(const Gradient&) const = default;
};

// A number over a particle's life (time 0..1), linear between keys; empty means 1.
struct CurveKey {
  float time = 0;
  float value = 1;
  constexpr bool operator==(const CurveKey&) const = default;
};
struct Curve {
  std::vector<CurveKey> keys;
  float Evaluate(float t) const;
  bool operator==(const Curve&) const = default;
};

enum class EmitterShape { Point, Box, Line, Circle };
enum class ParticlePicture { Dot, Confetti, Square, Resource };
enum class SimulationSpace { World, Local };

struct ParticleBurst {
  float time = 0;   // seconds into the cycle
  Range count{10};  // rounded to whole particles
  bool operator==(const ParticleBurst&) const = default;
};

struct ParticleSettings {
  // Timing.
  float duration = 1;        // one emission cycle, seconds
  bool loop = false;
  bool playOnAwake = false;
  int maxParticles = 200;
  uint32_t seed = 1;

  // Start values.
  Range lifetime{1};
  Range speed{1};
  Range startSize{0.1f};
  Vec2 startSizeMultiplier{1, 1};  // per axis, on top of startSize
  Range startRotation{0};          // degrees, counter-clockwise
  Range rotationSpeed{0};          // degrees per second
  Range flutter{0};                // turns per second of a tumbling flip (confetti); 0 is flat
  Color startColor = Color::White();
  std::vector<Color> palette;  // when set, each particle takes one at random, times startColor

  // Motion.
  Vec2 gravity{0, 0};  // world units per second squared
  float drag = 0;      // fraction of velocity lost per second (exponential)

  // Emission.
  float rate = 0;  // particles per second over the cycle
  std::vector<ParticleBurst> bursts;

  // Shape of the emitter, in its object's space.
  EmitterShape shape = EmitterShape::Point;
  Vec2 shapeSize{1, 1};  // box size; line length is shapeSize.x
  float radius = 0.5f;   // circle
  float direction = 90;  // degrees, 90 is up
  float spread = 0;      // full cone angle around the direction, degrees
  bool radial = false;   // move away from the emitter's centre instead of along the direction

  // Over life.
  Gradient colorOverLife;
  Curve sizeOverLife;

  // Look.
  ParticlePicture picture = ParticlePicture::Dot;
  std::string pictureResource;  // with ParticlePicture::Resource
  SimulationSpace space = SimulationSpace::World;
  int drawOrder = 0;

  bool operator==(const ParticleSettings&) const = default;

  // From JSON: missing keys keep their defaults; a key of the wrong type or value is logged
  // (with `what` naming the effect and the field path naming the value, e.g.
  // "bursts[0].count: ...") and keeps its default. Never throws.
  static ParticleSettings FromJson(const nlohmann::json& json, std::string_view what = "particle effect");
  // From JSON text; malformed text (a number beyond double included) is logged and answered
  // with nullopt.
  static std::optional<ParticleSettings> Parse(std::string_view text, std::string_view what = "particle effect");
  nlohmann::json ToJson() const;

  // An effect by resource path: one registered under that path, else the JSON asset of that
  // path (read once, then kept). Failures are logged and answered with nullopt.
  static std::optional<ParticleSettings> Load(std::string_view resourcePath);
  // Makes `settings` the effect of a resource path (an effect made by code), ahead of any asset.
  static void Register(std::string resourcePath, ParticleSettings settings);
  // Forgets every registered and every loaded effect; the next Load reads the assets again.
  static void ForgetAll();
};

}  // namespace eng
