#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/present/particles/ParticleSystem.h"

namespace {
using namespace eng;

constexpr float kFrame = FrameRunner::kDefaultDelta;

class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }

  ParticleSystem& Make(const ParticleSettings& settings, Vec3 position = {}) {
    Object& object = GetWorld().CreateObject("effect");
    object.GetTransform().SetPosition(position);
    return object.AddComponent<ParticleSystem>(settings);
  }

  // One still particle of long life, no spread: the plain case each test adjusts.
  static ParticleSettings Single() {
    ParticleSettings s;
    s.lifetime = 10;
    s.speed = 0;
    s.bursts = {{0, Range(1)}};
    return s;
  }
};

TEST_F(ParticleTest, BurstsSpawnTheirCountAtTheirTimeUpToTheLimit) {
  ParticleSettings s = Single();
  s.bursts = {{0, Range(25)}, {0.5f, Range(10)}};
  auto& effect = Make(s);
  effect.Play();
  EXPECT_EQ(effect.ParticleCount(), 25u);  // time-0 bursts fire in Play
  FrameRunner::RunSeconds(0.45f);
  EXPECT_EQ(effect.ParticleCount(), 25u);
  FrameRunner::RunSeconds(0.1f);
  EXPECT_EQ(effect.ParticleCount(), 35u);

  s.maxParticles = 30;
  auto& capped = Make(s);
  capped.Play();
  FrameRunner::RunSeconds(0.6f);
  EXPECT_EQ(capped.ParticleCount(), 30u);
}

TEST_F(ParticleTest, RateEmitsSteadilyOverTheCycleAndLoopsRepeatBursts) {
  ParticleSettings s = Single();
  s.bursts.clear();
  s.rate = 20;
  s.duration = 1;
  auto& steady = Make(s);
  steady.Play();
  FrameRunner::RunSeconds(0.5f);
  EXPECT_NEAR(double(steady.ParticleCount()), 10.0, 1.0);
  FrameRunner::RunSeconds(1.0f);
  EXPECT_NEAR(double(steady.ParticleCount()), 20.0, 1.0);  // the cycle ended: no more
  EXPECT_FALSE(steady.IsEmitting());

  ParticleSettings looping = Single();
  looping.duration = 0.5f;
  looping.loop = true;
  looping.bursts = {{0, Range(3)}};
  auto& repeat = Make(looping);
  repeat.Play();
  FrameRunner::RunSeconds(1.6f);  // cycles start at 0, 0.5, 1.0, 1.5
  EXPECT_EQ(repeat.ParticleCount(), 12u);
  EXPECT_TRUE(repeat.IsEmitting());
}

TEST_F(ParticleTest, ParticlesFallUnderGravityFromTheirStartVelocity) {
  ParticleSettings s = Single();
  s.speed = 2;
  s.direction = 0;  // to the right
  s.gravity = {0, -10};
  auto& effect = Make(s, {1, 2, 0});
  effect.Play();
  FrameRunner::Run(30);
  ASSERT_EQ(effect.ParticleCount(), 1u);
  const float t = 30 * kFrame;
  const Vec3 at = effect.WorldPositionOf(effect.Particles()[0]);
  EXPECT_NEAR(at.x, 1 + 2 * t, 1e-4);
  EXPECT_NEAR(at.y, 2 - 0.5f * 10 * t * t, 1e-4);
  EXPECT_NEAR(effect.Particles()[0].velocity.y, -10 * t, 1e-4);
}

TEST_F(ParticleTest, DragSlowsParticlesDown) {
  ParticleSettings s = Single();
  s.speed = 4;
  s.drag = 2;
  auto& effect = Make(s);
  effect.Play();
  FrameRunner::RunSeconds(1.0f);
  EXPECT_NEAR(effect.Particles()[0].velocity.Length(), 4 * std::exp(-2.0f), 1e-3);
}

TEST_F(ParticleTest, ParticlesDieAfterTheirLifetimeAndTheEffectThenEnds) {
  ParticleSettings s = Single();
  s.lifetime = {0.5f, 1.0f};
  s.bursts = {{0, Range(50)}};
  auto& effect = Make(s);
  effect.Play();
  for (const Particle& p : effect.Particles()) {
    EXPECT_GE(p.lifetime, 0.5f);
    EXPECT_LE(p.lifetime, 1.0f);
  }
  FrameRunner::RunSeconds(0.45f);
  EXPECT_EQ(effect.ParticleCount(), 50u);
  FrameRunner::RunSeconds(0.3f);
  EXPECT_GT(effect.ParticleCount(), 0u);
  EXPECT_LT(effect.ParticleCount(), 50u);
  EXPECT_TRUE(effect.IsPlaying());
  FrameRunner::RunSeconds(0.3f);
  EXPECT_EQ(effect.ParticleCount(), 0u);
  EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(ParticleTest, ColourFollowsTheGradientOverLifeTimesTheStartColour) {
  ParticleSettings s = Single();
  s.lifetime = 1;
  s.startColor = {1, 1, 1, 0.6f};
  s.colorOverLife = {{{0, Color(1, 1, 1, 1)}, {0.5f, Color(1, 0, 0, 1)}, {1, Color(1, 0, 0, 0)}}};
  auto& effect = Make(s);
  effect.SetStartRgb({0.2f, 0.4f, 1.0f, 1.0f});  // a ball's colour; the effect's alpha stays
  EXPECT_EQ(effect.StartColor(), Color(0.2f, 0.4f, 1.0f, 0.6f));
  effect.Play();
  const Particle& p = effect.Particles()[0];
  EXPECT_EQ(effect.ColorOf(p), Color(0.2f, 0.4f, 1.0f, 0.6f));
  FrameRunner::Run(15);  // a quarter of its life: halfway from white to red
  Color c = effect.ColorOf(effect.Particles()[0]);
  EXPECT_NEAR(c.r, 0.2f, 1e-3);
  EXPECT_NEAR(c.g, 0.2f, 1e-3);
  EXPECT_NEAR(c.b, 0.5f, 1e-3);
  EXPECT_NEAR(c.a, 0.6f, 1e-3);
  FrameRunner::Run(30);  // three quarters: red, half faded
  c = effect.ColorOf(effect.Particles()[0]);
  EXPECT_NEAR(c.g, 0.0f, 1e-3);
  EXPECT_NEAR(c.a, 0.3f, 1e-3);
}

TEST_F(ParticleTest, StartSizeMultiplierScalesOneAxisAndSizeOverLifeBoth) {
  ParticleSettings s = Single();
  s.startSize = 0.5f;
  s.startSizeMultiplier = {1, 0.4f};
  s.lifetime = 1;
  s.sizeOverLife = {{{0, 1}, {1, 0}}};
  auto& effect = Make(s);
  effect.SetStartSizeMultiplierX(12);  // e.g. the visible width + 2
  effect.Play();
  EXPECT_EQ(effect.Particles()[0].size, Vec2(6.0f, 0.2f));
  EXPECT_EQ(effect.SizeOf(effect.Particles()[0]), Vec2(6.0f, 0.2f));
  FrameRunner::Run(30);
  const Vec2 half = effect.SizeOf(effect.Particles()[0]);
  EXPECT_NEAR(half.x, 3.0f, 1e-3);
  EXPECT_NEAR(half.y, 0.1f, 1e-3);
}

TEST_F(ParticleTest, SameSeedAndFramesGiveTheSameEffect) {
  ParticleSettings s;
  s.lifetime = {0.5f, 2};
  s.speed = {1, 5};
  s.spread = 120;
  s.startSize = {0.1f, 0.3f};
  s.rate = 30;
  s.bursts = {{0, Range(10, 20)}};
  s.seed = 99;
  auto& a = Make(s);
  auto& b = Make(s);
  s.seed = 100;
  auto& other = Make(s);
  for (ParticleSystem* effect : {&a, &b, &other}) effect->Play();
  FrameRunner::RunSeconds(0.7f);
  ASSERT_EQ(a.ParticleCount(), b.ParticleCount());
  for (size_t i = 0; i < a.ParticleCount(); ++i) {
    EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
    EXPECT_EQ(a.Particles()[i].size, b.Particles()[i].size);
  }
  EXPECT_NE(a.Particles()[0].velocity, other.Particles()[0].velocity);
}

TEST_F(ParticleTest, StoppedGameTimeFreezesTheEffect) {
  ParticleSettings s = Single();
  s.speed = 1;
  auto& effect = Make(s);
  effect.Play();
  Time::SetTimeScale(0);
  FrameRunner::RunSeconds(1.0f);
  EXPECT_EQ(effect.Particles()[0].position, Vec2(0, 0));
  EXPECT_EQ(effect.Particles()[0].age, 0.0f);
  Time::SetTimeScale(1);
}

TEST_F(ParticleTest, WorldParticlesStayWhenTheEmitterMovesLocalOnesFollow) {
  ParticleSettings s = Single();
  auto& world = Make(s, {1, 1, 0});
  s.space = SimulationSpace::Local;
  auto& local = Make(s, {1, 1, 0});
  world.Play();
  local.Play();
  world.GetTransform().SetPosition({5, 5, 0});
  local.GetTransform().SetPosition({5, 5, 0});
  EXPECT_EQ(world.WorldPositionOf(world.Particles()[0]), Vec3(1, 1, 0));
  EXPECT_EQ(local.WorldPositionOf(local.Particles()[0]), Vec3(5, 5, 0));
}

TEST_F(ParticleTest, EmitterRotationTurnsTheDirection) {
  ParticleSettings s = Single();
  s.speed = 1;
  s.direction = 0;
  auto& effect = Make(s);
  effect.GetTransform().SetRotation(90);
  effect.Play();
  const Vec2 v = effect.Particles()[0].velocity;
  EXPECT_NEAR(v.x, 0, 1e-5);
  EXPECT_NEAR(v.y, 1, 1e-5);
}

struct ShapeCase {
  const char* name;
  EmitterShape shape;
  bool radial;
};

class ParticleShapeTest : public ParticleTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ParticleShapeTest, ParticlesStartInsideTheShapeAndMoveInsideTheCone) {
  ParticleSettings s = Single();
  s.shape = GetParam().shape;
  s.radial = GetParam().radial;
  s.shapeSize = {2, 1};
  s.radius = 0.5f;
  s.speed = 1;
  s.direction = 90;
  s.spread = 60;
  s.bursts = {{0, Range(200)}};
  auto& effect = Make(s, {3, 4, 0});
  effect.Play();
  for (const Particle& p : effect.Particles()) {
    const Vec2 offset = p.position - Vec2(3, 4);
    switch (s.shape) {
      case EmitterShape::Point: EXPECT_LT(offset.Length(), 1e-5f); break;
      case EmitterShape::Box:
        EXPECT_LE(std::fabs(offset.x), 1.0f);
        EXPECT_LE(std::fabs(offset.y), 0.5f);
        break;
      case EmitterShape::Line:
        EXPECT_LE(std::fabs(offset.x), 1.0f);
        EXPECT_NEAR(offset.y, 0, 1e-5);
        break;
      case EmitterShape::Circle: EXPECT_LE(offset.Length(), 0.5f + 1e-5f); break;
    }
    if (s.radial) {
      EXPECT_NEAR(p.velocity.x * offset.y - p.velocity.y * offset.x, 0, 1e-4) << "moves away from the centre";
    } else {
      const float angle = std::atan2(p.velocity.y, p.velocity.x) * 180 / kPi;
      EXPECT_GE(angle, 60 - 1e-3);
      EXPECT_LE(angle, 120 + 1e-3);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ParticleShapeTest,
                         ::testing::Values(ShapeCase{"Point", EmitterShape::Point, false},
                                           ShapeCase{"Box", EmitterShape::Box, false},
                                           ShapeCase{"Line", EmitterShape::Line, false},
                                           ShapeCase{"Circle", EmitterShape::Circle, false},
                                           ShapeCase{"CircleRadial", EmitterShape::Circle, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleTest, StopLetsParticlesLiveOnClearRemovesThemDisablingDoesBoth) {
  ParticleSettings s = Single();
  s.rate = 10;
  s.loop = true;
  auto& effect = Make(s);
  effect.Play();
  effect.Stop();
  EXPECT_FALSE(effect.IsPlaying());
  EXPECT_TRUE(effect.IsAlive());
  FrameRunner::RunSeconds(1.0f);
  EXPECT_EQ(effect.ParticleCount(), 1u);  // nothing more emitted
  effect.Clear();
  EXPECT_FALSE(effect.IsAlive());

  effect.Play();
  effect.SetEnabled(false);
  EXPECT_FALSE(effect.IsPlaying());
  EXPECT_FALSE(effect.IsAlive());
}

TEST_F(ParticleTest, PlayOnAwakeStartsWhenTheObjectActivates) {
  ParticleSettings s = Single();
  s.playOnAwake = true;
  Object& object = GetWorld().CreateObject("effect");
  object.SetActive(false);
  auto& effect = object.AddComponent<ParticleSystem>(s);
  EXPECT_FALSE(effect.IsPlaying());
  object.SetActive(true);
  EXPECT_TRUE(effect.IsPlaying());
  EXPECT_EQ(effect.ParticleCount(), 1u);
}

}  // namespace
