// Particle effect settings as the effect files carry them. Whatever reads keeps every value in
// the range the reader allows (so counts and rates stay bounded whatever the file says), and,
// written back, reads to the same settings without a word in the log. The effect then plays for
// a few frames and never holds more particles than its limit.
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/particles/ParticleSystem.h"
#include "fuzz/FuzzSupport.h"

namespace {

using eng::ParticleSettings;
using eng::Range;

// The limits the reader promises; a file cannot ask for more.
constexpr int kMaxParticles = 100000;
constexpr float kMaxRate = 1e5f;
constexpr int kFrames = 8;
constexpr float kFrameSeconds = 1.0f / 30;

bool Within(float value, float lo, float hi) { return value >= lo && value <= hi; }
bool Within(Range range, float lo, float hi) { return range.min <= range.max && Within(range.min, lo, hi) && Within(range.max, lo, hi); }
bool Finite(eng::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Unit(const eng::Color& c) { return Within(c.r, 0, 1) && Within(c.g, 0, 1) && Within(c.b, 0, 1) && Within(c.a, 0, 1); }

template <class Key>
bool SortedUnitTimes(const std::vector<Key>& keys) {
  return std::all_of(keys.begin(), keys.end(), [](const Key& k) { return Within(k.time, 0, 1); }) &&
         std::is_sorted(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

void CheckRanges(const ParticleSettings& s) {
  FUZZ_CHECK(Within(s.duration, 0.001f, 3600));
  FUZZ_CHECK(s.maxParticles >= 0 && s.maxParticles <= kMaxParticles);
  FUZZ_CHECK(Within(s.rate, 0, kMaxRate));
  for (const eng::ParticleBurst& burst : s.bursts)
    FUZZ_CHECK(Within(burst.time, 0, 3600) && Within(burst.count, 0, float(kMaxParticles)));
  FUZZ_CHECK(Within(s.lifetime, 0.001f, 3600));
  FUZZ_CHECK(Within(s.speed, -1e4f, 1e4f) && Within(s.startSize, 0, 1e4f));
  FUZZ_CHECK(Within(s.startRotation, -36000, 36000) && Within(s.rotationSpeed, -36000, 36000));
  FUZZ_CHECK(Within(s.flutter, 0, 100) && Within(s.drag, 0, 1000));
  FUZZ_CHECK(Finite(s.startSizeMultiplier) && Finite(s.gravity) && Finite(s.shapeSize));
  FUZZ_CHECK(Within(s.radius, 0, 1e4f) && Within(s.direction, -3600, 3600) && Within(s.spread, 0, 360));
  FUZZ_CHECK(Unit(s.startColor) && std::all_of(s.palette.begin(), s.palette.end(), Unit));
  FUZZ_CHECK(SortedUnitTimes(s.colorOverLife.keys) && SortedUnitTimes(s.sizeOverLife.keys));
  for (const auto& key : s.colorOverLife.keys) FUZZ_CHECK(Unit(key.color));
  for (const auto& key : s.sizeOverLife.keys) FUZZ_CHECK(Within(key.value, 0, 1e4f));
  FUZZ_CHECK(s.drawOrder >= -1000000 && s.drawOrder <= 1000000);
}

void CheckRoundTrip(const ParticleSettings& s) {
  eng::LogCapture log;
  FUZZ_CHECK(ParticleSettings::FromJson(s.ToJson(), "written") == s);
  const auto again = ParticleSettings::Parse(s.ToJson().dump(), "written");
  FUZZ_CHECK(again.has_value() && *again == s);
  FUZZ_CHECK(log.Records().empty());
}

void CheckPlays(const ParticleSettings& s) {
  eng::Engine::Reset();
  auto& effect = eng::GetWorld().CreateObject("effect").AddComponent<eng::ParticleSystem>(s);
  effect.Play();
  const size_t limit = size_t(s.maxParticles);
  FUZZ_CHECK(effect.ParticleCount() <= limit);
  for (int frame = 0; frame < kFrames; ++frame) {
    effect.Simulate(kFrameSeconds);
    FUZZ_CHECK(effect.ParticleCount() <= limit);
  }
}

}  // namespace

FUZZ_QUIET_LOG()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto settings = ParticleSettings::Parse(fuzz::Text(data, size), "fuzz");
  if (!settings) return 0;
  CheckRanges(*settings);
  CheckRoundTrip(*settings);
  CheckPlays(*settings);
  return 0;
}
