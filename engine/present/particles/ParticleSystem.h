#pragma once
// A CPU particle effect, drawn in the world layer at its draw order with one batched call.
//
// Playing runs emission cycles of `duration` seconds (repeated when looping): bursts fire when
// the cycle reaches their time (bursts at time 0 fire in Play itself) and `rate` emits steadily.
// Particles then live on their own: they move with their start velocity under gravity and drag,
// turn, flutter, and take their colour and size over life, until their lifetime ends.
// Simulation follows the engine's scaled time, so a stopped time scale freezes the effect; the
// random picks come from the settings' seed, so the same seed and frames give the same effect.
//
// World-space effects leave their particles where they were emitted when the emitter moves;
// local-space ones carry them along.
//
//   auto& confetti = object.AddComponent<eng::ParticleSystem>();
//   confetti.LoadSettings("Effects/confetti");  // Effects/confetti.json in the assets
//   confetti.SetStartRgb(color);                // keeps the effect's own alpha
//   confetti.Play();
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/present/Drawable.h"
#include "engine/present/Picture.h"
#include "engine/present/RenderContext.h"
#include "engine/present/particles/ParticleSettings.h"

namespace eng {

struct Particle {
  Vec2 position;       // world units (world space) or the emitter's local units (local space)
  float depth = 0;
  Vec2 velocity;
  float age = 0;
  float lifetime = 1;
  Vec2 size;           // start size, multiplier applied
  float rotation = 0;  // degrees
  float rotationSpeed = 0;
  float flutterPhase = 0;  // turns
  float flutterSpeed = 0;  // turns per second
  Color color;             // start colour (palette and tint applied)

  float NormalizedAge() const { return lifetime > 0 ? std::min(age / lifetime, 1.0f) : 1.0f; }
};

class ParticleSystem : public Drawable {
 public:
  ParticleSystem() = default;
  explicit ParticleSystem(ParticleSettings settings);

  const ParticleSettings& Settings() const { return settings_; }
  // Replaces the settings (the picture is looked up again); particles alive keep going.
  void SetSettings(ParticleSettings settings);
  // Settings by resource path (ParticleSettings::Load); false, settings unchanged, on failure.
  bool LoadSettings(std::string_view resourcePath);

  // Run-time adjustments the game makes on content effects.
  void SetStartColor(Color color) { settings_.startColor = color; }
  // Red, green and blue of `color`, keeping the effect's own start alpha.
  void SetStartRgb(Color color);
  Color StartColor() const { return settings_.startColor; }
  void SetStartSizeMultiplier(Vec2 multiplier) { settings_.startSizeMultiplier = multiplier; }
  void SetStartSizeMultiplierX(float x) { settings_.startSizeMultiplier.x = x; }
  void SetStartSizeMultiplierY(float y) { settings_.startSizeMultiplier.y = y; }
  // Restarts the random sequence.
  void SetSeed(uint32_t seed);

  // Starts a cycle from its beginning (time-0 bursts fire now). Particles still alive stay.
  void Play();
  // Stops emitting; particles alive finish their lives unless `clear` is set.
  void Stop(bool clear = false);
  // Removes every particle at once.
  void Clear();
  // Emits `count` particles now, playing or not.
  void Emit(int count);

  // Between Play and Stop, until a non-looping effect has emitted everything and the last
  // particle is gone.
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  bool IsAlive() const { return !particles_.empty(); }
  size_t ParticleCount() const { return particles_.size(); }
  const std::vector<Particle>& Particles() const { return particles_; }
  // Seconds into the current cycle.
  float CycleTime() const { return time_; }

  // Advances by `seconds` (Update does this with the frame's scaled time).
  void Simulate(float seconds);

  // What a particle looks like now: colour over life times its start colour; size over life
  // times its start size (before the emitter's scale).
  Color ColorOf(const Particle& particle) const;
  Vec2 SizeOf(const Particle& particle) const;
  // A particle's position in the world.
  Vec3 WorldPositionOf(const Particle& particle) const;

  int DrawOrder() const override { return settings_.drawOrder; }
  void SetDrawOrder(int order) { settings_.drawOrder = order; }
  void Draw(RenderContext& context, const Camera& camera) override;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  float Random01();
  float Pick(Range range) { return range.At(Random01()); }
  void EmitOne();
  void FireBursts(float from, float to, bool includeFrom);
  void AdvanceParticles(float seconds);
  void AdvanceEmission(float seconds);
  Vec2 SampleShape(Vec2& direction);

  ParticleSettings settings_;
  PicturePtr picture_;
  std::vector<Particle> particles_;
  uint32_t random_ = 1;
  float time_ = 0;
  float rateCarry_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  // Reused by Draw so a frame allocates nothing once warmed up.
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace eng
