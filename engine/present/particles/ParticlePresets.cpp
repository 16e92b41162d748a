/*
 * Keeps the built-in effects as functions that fill in a ParticleSettings, found through a table
 * keyed by resource path. Find runs the function on each call, so a caller may change its copy
 * freely. Settings left out keep their defaults: one cycle without looping and a rate of 0, so
 * particles come from the bursts alone.
 */
#include "engine/present/particles/ParticlePresets.h"

#include <functional>
#include <map>

namespace eng {
namespace {

// Bright paper colours for confetti.
std::vector<Color> ConfettiPalette() {
  return {Color::FromBytes(255, 90, 95),  Color::FromBytes(255, 200, 60),  Color::FromBytes(90, 210, 120),
          Color::FromBytes(70, 160, 255), Color::FromBytes(250, 120, 220), Color::FromBytes(255, 150, 60),
          Color::FromBytes(160, 110, 255)};
}

// Fully visible, fading out over the last part of life.
Gradient FadeOutAt(float start) {
  // With start 0.75, a particle at 0.875 of its life has half its alpha left.
  return {{{0, Color::White()}, {start, Color::White()}, {1, Color(1, 1, 1, 0)}}};
}

ParticleSettings Peng() {
  ParticleSettings s;
  s.duration = 0.5f;
  // Playing again leaves live particles in place, so two overlapping plays of 10 fit and a third
  // gets only 4.
  s.maxParticles = 24;
  s.seed = 11;
  s.lifetime = {0.25f, 0.45f};
  s.speed = {1.5f, 3.0f};
  s.startSize = {0.1f, 0.18f};
  s.startColor = {1, 1, 1, 0.9f};
  s.drag = 5;
  s.bursts = {{0, Range(10)}};
  s.shape = EmitterShape::Circle;
  s.radius = 0.25f;
  s.spread = 360;
  // Particles fly straight out from the centre; direction and spread matter only for one born
  // exactly there.
  s.radial = true;
  s.colorOverLife = FadeOutAt(0.3f);
  s.sizeOverLife = {{{0, 1}, {1, 0.3f}}};
  s.picture = ParticlePicture::Dot;
  s.drawOrder = 50;
  return s;
}

// The large variant differs in seed, lifetime, speed and count; everything else is shared.
ParticleSettings TubeConfetti(bool large) {
  ParticleSettings s;
  s.duration = 0.5f;
  s.maxParticles = 80;
  s.seed = large ? 23 : 17;
  s.lifetime = large ? Range(1.4f, 2.0f) : Range(1.2f, 1.8f);
  s.speed = large ? Range(8, 12) : Range(6.5f, 10);
  s.startSize = {0.12f, 0.2f};
  s.startRotation = {0, 360};
  // The range spans zero, so strips turn either way.
  s.rotationSpeed = {-360, 360};
  s.flutter = {1, 3};
  s.palette = ConfettiPalette();
  // Together with a drag of 2 this settles into a fall of about 9 / 2 = 4.5 units per second.
  s.gravity = {0, -9};
  s.drag = 2;
  s.bursts = {{0, Range(large ? 45.0f : 30.0f)}};
  s.shape = EmitterShape::Box;
  s.shapeSize = {0.6f, 0.1f};
  s.direction = 90;
  s.spread = 50;
  s.colorOverLife = FadeOutAt(0.75f);
  s.picture = ParticlePicture::Confetti;
  s.drawOrder = 60;
  return s;
}

ParticleSettings ColorBurst() {
  ParticleSettings s;
  s.duration = 0.5f;
  s.maxParticles = 40;
  s.seed = 31;
  s.lifetime = {0.5f, 0.8f};
  s.speed = {2, 4};
  s.startSize = {0.15f, 0.3f};
  // White, so that ParticleSystem::SetStartRgb can tint the burst while this alpha stays.
  s.startColor = {1, 1, 1, 0.85f};
  s.drag = 4;
  s.bursts = {{0, Range(18)}};
  s.shape = EmitterShape::Circle;
  s.radius = 0.2f;
  s.spread = 360;
  s.radial = true;
  s.colorOverLife = FadeOutAt(0.2f);
  s.sizeOverLife = {{{0, 1}, {1, 0}}};
  s.picture = ParticlePicture::Dot;
  s.drawOrder = 55;
  return s;
}

ParticleSettings WinConfetti(bool left) {
  ParticleSettings s;
  s.duration = 1;
  s.maxParticles = 160;
  s.seed = left ? 41 : 43;
  s.lifetime = {2.5f, 3.5f};
  s.speed = {18, 26};
  s.startSize = {0.18f, 0.3f};
  s.startRotation = {0, 360};
  s.rotationSpeed = {-300, 300};
  s.flutter = {1, 3};
  s.palette = ConfettiPalette();
  s.gravity = {0, -10};
  s.drag = 1.2f;
  // The second wave comes while the first is still alive, so the cap must hold 70 + 40 = 110.
  s.bursts = {{0, Range(70)}, {0.25f, Range(40)}};
  s.shape = EmitterShape::Point;
  // Mirror images about straight up: with the spread, the left one covers 47.5 to 82.5 degrees,
  // leaning right.
  s.direction = left ? 65.0f : 115.0f;
  s.spread = 35;
  s.colorOverLife = FadeOutAt(0.8f);
  s.picture = ParticlePicture::Confetti;
  s.drawOrder = 100;
  return s;
}

// One motionless dot, stretched into a streak that lights up and fades; `side` stands it upright.
ParticleSettings BorderFlash(bool side) {
  ParticleSettings s;
  s.duration = 0.7f;
  s.maxParticles = 1;
  s.lifetime = 0.7f;
  s.speed = 0;
  s.startSize = 1;
  s.startSizeMultiplier = {1, 0.5f};  // X is set to the length to cover
  s.startRotation = side ? 90.0f : 0.0f;
  s.startColor = {1, 0.95f, 0.75f, 0.8f};
  s.bursts = {{0, Range(1)}};
  // Full strength comes at 0.15 * 0.7 = 0.105 seconds, then it fades for the rest.
  s.colorOverLife = {{{0, Color(1, 1, 1, 0)}, {0.15f, Color::White()}, {1, Color(1, 1, 1, 0)}}};
  s.picture = ParticlePicture::Dot;
  s.drawOrder = 90;
  return s;
}

// The transparent comparison (std::less<>) lets Find look up a string_view without building a
// string.
const std::map<std::string, std::function<ParticleSettings()>, std::less<>>& Presets() {
  static const std::map<std::string, std::function<ParticleSettings()>, std::less<>> presets = {
      {effects::kPeng, Peng},
      {effects::kTubeConfetti, [] { return TubeConfetti(false); }},
      {effects::kTubeConfettiLarge, [] { return TubeConfetti(true); }},
      {effects::kColorBurst, ColorBurst},
      {effects::kWinConfettiLeft, [] { return WinConfetti(true); }},
      {effects::kWinConfettiRight, [] { return WinConfetti(false); }},
      {effects::kBorderFlash, [] { return BorderFlash(false); }},
      {effects::kBorderFlashSide, [] { return BorderFlash(true); }},
  };
  return presets;
}

}  // namespace

std::optional<ParticleSettings> ParticlePresets::Find(std::string_view resourcePath) {
  auto it = Presets().find(resourcePath);
  if (it == Presets().end()) return std::nullopt;
  return it->second();
}

const std::vector<std::string>& ParticlePresets::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    // Walking the map gives the names in sorted order.
    for (const auto& [name, make] : Presets()) out.push_back(name);
    return out;
  }();
  return names;
}

}  // namespace eng
