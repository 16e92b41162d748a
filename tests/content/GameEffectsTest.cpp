/*
 * Checks the particle effects the game ships, from their settings up to a full run. The first two
 * tests only load settings, looking for log records, a lossless trip through JSON and the geometry
 * that ties paired effects together. The last one needs a headless display and a camera, starts
 * all the effects in one world and steps frames until they should be over.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/Camera.h"
#include "engine/present/Display.h"
#include "engine/present/particles/ParticleSettings.h"
#include "engine/present/particles/ParticleSystem.h"
#include "gameplay/content/GameEffects.h"

namespace {
using namespace eng;
using nContent::GameEffects;

TEST(GameEffects, EveryEffectIsAShippedAssetThatReadsCleanly) {
  ASSERT_EQ(GameEffects::Names().size(), 8u);
  for (const auto& name : GameEffects::Names()) {
    // A new capture for each effect, so that a record can be blamed on the effect being loaded.
    LogCapture log;
    const auto settings = ParticleSettings::Load(name);
    ASSERT_TRUE(settings) << name;
    EXPECT_EQ(log.Records().size(), 0u) << name << ": no unknown key or bad value";
    EXPECT_GT(settings->maxParticles, 0) << name;
    EXPECT_FALSE(settings->bursts.empty()) << name << " bursts once when played";
    EXPECT_EQ(ParticleSettings::FromJson(settings->ToJson(), name), *settings) << name;
  }
}

TEST(GameEffects, MirroredAndStretchedPairsStayPairs) {
  const auto left = ParticleSettings::Load(nContent::effects::kWinConfettiLeft);
  const auto right = ParticleSettings::Load(nContent::effects::kWinConfettiRight);
  ASSERT_TRUE(left && right);
  // Mirroring about the vertical turns an angle a into 180 - a, so a pair such as 60 and 120 adds
  // up to 180.
  EXPECT_FLOAT_EQ(left->direction + right->direction, 180.0f);  // aimed up-right and up-left
  const auto bar = ParticleSettings::Load(nContent::effects::kBorderFlash);
  const auto side = ParticleSettings::Load(nContent::effects::kBorderFlashSide);
  ASSERT_TRUE(bar && side);
  EXPECT_EQ(side->startRotation, Range(90));
  EXPECT_EQ(bar->startRotation, Range(0));
}

TEST(GameEffects, EveryEffectPlaysAndFinishes) {
  Engine::Reset();
  DisplayOptions headless;
  headless.headless = true;
  headless.width = 100;
  headless.height = 200;
  ASSERT_TRUE(Display::Init(headless));
  GetWorld().CreateObject("camera").AddComponent<Camera>().SetOrthographicSize(10);
  for (const auto& name : GameEffects::Names()) {
    auto& effect = GetWorld().CreateObject(name).AddComponent<ParticleSystem>();
    ASSERT_TRUE(effect.LoadSettings(name));
    effect.Play();
    EXPECT_GT(effect.ParticleCount(), 0u) << name;
  }
  // The effects run side by side, so four seconds is the longest any one of them may last. One set
  // to loop would still be playing and fail below.
  FrameRunner::RunSeconds(4.0f);
  for (auto* effect : GetWorld().FindObjectsOfType<ParticleSystem>())
    EXPECT_FALSE(effect->IsPlaying()) << effect->Name() << " should have finished";
  Engine::Reset();
  Display::Shutdown();
}

}  // namespace
