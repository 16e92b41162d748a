/*
 * Emits particles, moves them and draws them as one batch of textured quads. Update hands the
 * frame time to Simulate, which first advances the living particles and then emits new ones; Draw
 * turns what is alive into screen triangles. All chance comes from one number, random_, so the
 * same seed, settings and time steps repeat an effect exactly, and adding or reordering a random
 * draw changes every effect. Play does not reseed, so a second play looks different.
 */
#include "engine/present/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/present/Camera.h"
#include "engine/present/particles/ParticlePictures.h"

namespace eng {
namespace {

constexpr float kDegrees = kPi / 180.0f;
constexpr float kMinLifetime = 0.001f;
constexpr float kInvisibleAlpha = 0.002f;
// A tumbling strip seen edge-on keeps this much of its width, and is this much darker.
constexpr float kFlutterMinWidth = 0.2f;
constexpr float kFlutterShade = 0.25f;

// The generator in Random01 would stay at zero forever if it started there.
uint32_t SeedState(uint32_t seed) { return seed ? seed : 0x9E3779B9u; }

// Counter-clockwise with y up: {1, 0} turned by 90 degrees becomes {0, 1}.
Vec2 Rotate(Vec2 v, float degrees) {
  const float c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

ParticleSystem::ParticleSystem(ParticleSettings settings) { SetSettings(std::move(settings)); }

// Particles already alive stay: they take on the new picture, gravity and curves but keep the
// size, colour and speed they were born with. The random sequence starts over.
void ParticleSystem::SetSettings(ParticleSettings settings) {
  settings_ = std::move(settings);
  picture_ = ParticlePictures::For(settings_.picture, settings_.pictureResource);
  random_ = SeedState(settings_.seed);
}

bool ParticleSystem::LoadSettings(std::string_view resourcePath) {
  auto loaded = ParticleSettings::Load(resourcePath);
  if (!loaded) return false;
  SetSettings(std::move(*loaded));
  return true;
}

// Reaches only particles emitted from now on, since each one fixes its colour at birth.
void ParticleSystem::SetStartRgb(Color color) {
  settings_.startColor = {color.r, color.g, color.b, settings_.startColor.a};
}

void ParticleSystem::SetSeed(uint32_t seed) {
  settings_.seed = seed;
  random_ = SeedState(seed);
}

float ParticleSystem::Random01() {
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and always below 1.
  return float(random_ >> 8) / 16777216.0f;
}

void ParticleSystem::Play() {
  if (!picture_) picture_ = ParticlePictures::For(settings_.picture, settings_.pictureResource);
  playing_ = true;
  emitting_ = true;
  time_ = 0;
  rateCarry_ = 0;
  // Bursts at time 0 must be fired here, because the windows in AdvanceEmission leave out their
  // starting moment.
  FireBursts(0, 0, /*includeFrom=*/true);
}

// Without `clear`, the living particles go on moving and fading until they die, as Simulate does
// not depend on playing_.
void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  if (!picture_) picture_ = ParticlePictures::For(settings_.picture, settings_.pictureResource);
  // A full effect takes no more: stop at the room left rather than asking for each one (a
  // burst may ask for far more than the effect can hold).
  const int room = std::max(settings_.maxParticles - int(particles_.size()), 0);
  for (int i = 0; i < std::min(count, room); ++i) EmitOne();
}

void ParticleSystem::FireBursts(float from, float to, bool includeFrom) {
  for (const ParticleBurst& burst : settings_.bursts) {
    // A window leaves out its start and includes its end, so a burst on the border of two steps
    // fires once. One at 0.25 belongs to the step from 0.2 to 0.3.
    const bool due = (includeFrom ? burst.time >= from : burst.time > from) && burst.time <= to;
    if (due) Emit(int(std::lround(Pick(burst.count))));
  }
}

// Returns the birth point and sets the direction, both in the emitter's own space.
Vec2 ParticleSystem::SampleShape(Vec2& direction) {
  Vec2 local{0, 0};
  switch (settings_.shape) {
    case EmitterShape::Point: break;
    case EmitterShape::Box:
      local = {(Random01() - 0.5f) * settings_.shapeSize.x, (Random01() - 0.5f) * settings_.shapeSize.y};
      break;
    case EmitterShape::Line: local = {(Random01() - 0.5f) * settings_.shapeSize.x, 0}; break;
    case EmitterShape::Circle: {
      // The square root spreads points evenly over the area: a quarter of them land within half
      // the radius, which holds a quarter of the disc.
      const float r = settings_.radius * std::sqrt(Random01());
      const float a = Random01() * 2 * kPi;
      local = {std::cos(a) * r, std::sin(a) * r};
      break;
    }
  }
  const float length = local.Length();
  // A point at the centre has no outward direction and dividing by its length would fail, so it
  // uses the cone. That holds for every particle of a Point emitter.
  if (settings_.radial && length > 1e-6f) {
    direction = local / length;
  } else {
    // Direction 90 with a spread of 50 gives angles from 65 to 115 degrees.
    const float angle = settings_.direction + (Random01() - 0.5f) * settings_.spread;
    direction = {std::cos(angle * kDegrees), std::sin(angle * kDegrees)};
  }
  return local;
}

void ParticleSystem::EmitOne() {
  if (int(particles_.size()) >= settings_.maxParticles) return;
  Particle p;
  Vec2 direction;
  const Vec2 local = SampleShape(direction);
  const float speed = Pick(settings_.speed);
  // In world space the emitter's transform is applied once, at birth, so a moving emitter leaves
  // its particles behind. In local space it is applied at drawing, and they follow.
  if (settings_.space == SimulationSpace::World) {
    const Transform& transform = GetTransform();
    const Vec3 world = transform.TransformPoint(Vec3(local, 0));
    p.position = world.xy();
    p.depth = world.z;
    direction = Rotate(direction, transform.Rotation());
  } else {
    p.position = local;
  }
  p.velocity = direction * speed;
  // Settings made by code have not passed the JSON limits, so the floor is applied here too.
  p.lifetime = std::max(Pick(settings_.lifetime), kMinLifetime);
  const float size = Pick(settings_.startSize);
  p.size = {size * settings_.startSizeMultiplier.x, size * settings_.startSizeMultiplier.y};
  p.rotation = Pick(settings_.startRotation);
  p.rotationSpeed = Pick(settings_.rotationSpeed);
  p.flutterSpeed = Pick(settings_.flutter);
  p.flutterPhase = Random01();
  Color base = Color::White();
  if (!settings_.palette.empty()) {
    // With 7 colours a draw of 0.5 gives index 3.
    const size_t index = std::min(size_t(Random01() * float(settings_.palette.size())), settings_.palette.size() - 1);
    base = settings_.palette[index];
  }
  p.color = base * settings_.startColor;
  particles_.push_back(p);
}

void ParticleSystem::AdvanceParticles(float seconds) {
  const Vec2 g = settings_.gravity;
  // Exponential, so the loss does not depend on frame rate: two steps of 0.1 seconds slow a
  // particle as much as one of 0.2.
  const float damping = settings_.drag > 0 ? std::exp(-settings_.drag * seconds) : 1.0f;
  for (Particle& p : particles_) {
    p.age += seconds;
    // Must come before the velocity changes: the old velocity plus half of g times the time
    // squared is the exact path when there is no drag.
    p.position += p.velocity * seconds + g * (0.5f * seconds * seconds);
    p.velocity = (p.velocity + g * seconds) * damping;
    p.rotation += p.rotationSpeed * seconds;
    p.flutterPhase += p.flutterSpeed * seconds;
  }
  // Survivors keep their order, so older particles are still drawn before newer ones.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

// Cuts the time at each cycle end, so a long frame misses nothing. Looping with a duration of 0.5,
// at 0.4 and given 0.3 seconds, it runs 0.1 to the end and 0.2 in the next cycle.
void ParticleSystem::AdvanceEmission(float seconds) {
  // A looping cycle of length zero would never use up the remaining time, and the loop would not
  // end.
  const float duration = std::max(settings_.duration, 0.001f);
  float remaining = seconds;
  while (emitting_ && remaining > 0) {
    const float left = duration - time_;
    const bool reachesEnd = remaining >= left;
    const float step = reachesEnd ? left : remaining;
    // Passes the exact duration at the end, so rounding cannot miss a burst placed there.
    FireBursts(time_, reachesEnd ? duration : time_ + step, /*includeFrom=*/false);
    rateCarry_ += settings_.rate * step;
    // Whole particles go out and the fraction waits: at 30 per second, steps of 0.05 seconds emit
    // 1 and carry 0.5, then emit 2.
    const int due = int(std::floor(rateCarry_));
    rateCarry_ -= float(due);
    Emit(due);
    time_ = reachesEnd ? duration : time_ + step;
    remaining -= step;
    if (!reachesEnd) break;
    if (settings_.loop) {
      time_ = 0;
      FireBursts(0, 0, /*includeFrom=*/true);
    } else {
      time_ = duration;
      emitting_ = false;
    }
  }
}

void ParticleSystem::Simulate(float seconds) {
  // Written this way round so that NaN is turned away as well.
  if (!(seconds > 0)) return;
  // Moving comes first, so particles born in this step start at age 0 where they were emitted.
  AdvanceParticles(seconds);
  AdvanceEmission(seconds);
  // An effect counts as playing until its last particle is gone, not just until emission ends.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
  return particle.color * settings_.colorOverLife.Evaluate(particle.NormalizedAge());
}

Vec2 ParticleSystem::SizeOf(const Particle& particle) const {
  return particle.size * settings_.sizeOverLife.Evaluate(particle.NormalizedAge());
}

Vec3 ParticleSystem::WorldPositionOf(const Particle& particle) const {
  if (settings_.space == SimulationSpace::World) return {particle.position, particle.depth};
  return GetTransform().TransformPoint(Vec3(particle.position, 0));
}

void ParticleSystem::Draw(RenderContext& context, const Camera& camera) {
  if (particles_.empty() || !picture_ || !picture_->texture) return;
  const Texture& texture = *picture_->texture;
  const Rect source = picture_->source;
  const float u0 = source.x / float(texture.Width()), u1 = (source.x + source.w) / float(texture.Width());
  const float v0 = source.y / float(texture.Height()), v1 = (source.y + source.h) / float(texture.Height());
  // Height follows the picture: a 20 by 12 source gives 0.6, so a size of 0.2 draws 0.2 by 0.12.
  const float aspect = source.w > 0 ? source.h / source.w : 1.0f;
  const Vec3 scale = GetTransform().LossyScale();
  // World-space particles had their direction turned at birth, and their quads ignore the
  // emitter's rotation.
  const float emitterRotation = settings_.space == SimulationSpace::Local ? GetTransform().Rotation() : 0.0f;

  vertices_.clear();
  indices_.clear();
  for (const Particle& p : particles_) {
    Color color = ColorOf(p);
    if (color.a <= kInvisibleAlpha) continue;
    const Vec2 size = SizeOf(p);
    float w = size.x * std::fabs(scale.x), h = size.y * aspect * std::fabs(scale.y);
    if (p.flutterSpeed != 0) {
      // The phase counts whole turns: 0 is face-on at full width, 0.25 edge-on at 0.2 of the width
      // and 0.75 of the brightness. The absolute value shows the back like the front.
      const float face = std::fabs(std::cos(p.flutterPhase * 2 * kPi));
      w *= kFlutterMinWidth + (1 - kFlutterMinWidth) * face;
      const float shade = 1 - kFlutterShade + kFlutterShade * face;
      color = {color.r * shade, color.g * shade, color.b * shade, color.a};
    }
    const Vec3 center = WorldPositionOf(p);
    const float angle = p.rotation + emitterRotation;
    const Vec2 corners[4] = {{-w / 2, h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}, {-w / 2, -h / 2}};
    const Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    const int base = int(vertices_.size());
    for (int i = 0; i < 4; ++i) {
      // Corners turn around the centre in world units before projection, and all four share the
      // centre's depth.
      const Vec2 world = center.xy() + Rotate(corners[i], angle);
      vertices_.push_back({camera.WorldToScreen(Vec3(world, center.z)), color, uvs[i]});
    }
    // Two triangles that share the diagonal from corner 0 to corner 2.
    for (int offset : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + offset);
  }
  if (!vertices_.empty()) context.DrawTriangles(&texture, vertices_, indices_);
}

void ParticleSystem::OnEnable() {
  if (settings_.playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

// Clears as well, so an object that is enabled again does not show leftover particles.
void ParticleSystem::OnDisable() { Stop(/*clear=*/true); }

}  // namespace eng
