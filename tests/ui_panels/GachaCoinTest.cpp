// The coin wheel's needle: its zones and what each pays, its speed rule in degrees per frame at
// 60 frames a second, and the same swing at any frame rate.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/present/ui/UIText.h"
#include "ui/unlock/GachaCoin.h"

namespace {

using nUI::nEndGame::nGachaCoin::GachaCoin;

class GachaCoinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Engine::Reset();
    auto& wheel = eng::GetWorld().CreateObject("Wheel");
    gacha = &wheel.AddComponent<GachaCoin>();
    gacha->kim = &eng::GetWorld().CreateObject("Needle", &wheel).GetTransform();
    eng::Object** groups[] = {&gacha->groupX2, &gacha->groupX3, &gacha->groupX4, &gacha->groupX5};
    for (eng::Object** group : groups) *group = &eng::GetWorld().CreateObject("Group", &wheel);
    gacha->txtCoinEarnAds = &eng::GetWorld().CreateObject("Amount", &wheel).AddComponent<eng::UIText>();
    eng::FrameRunner::Run(1);  // awake
  }
  void TearDown() override { eng::Engine::Reset(); }

  // The angles of the needle after each step at the game's 60 frames a second, from a start.
  static std::vector<float> ReferenceSwing(int steps) {
    GachaCoin reference;  // stepped by hand, outside the world
    reference.StartMove();
    std::vector<float> angles = {reference.currentAngle};
    for (int i = 0; i < steps; ++i) {
      reference.Step();
      angles.push_back(reference.currentAngle);
    }
    return angles;
  }

  GachaCoin* gacha = nullptr;
};

TEST_F(GachaCoinTest, EachZonePaysItsMultipleOfTheBaseCoins) {
  struct Case {
    float angle;
    int multiplier;
  } cases[] = {{0, 2},    {1.5f, 2},   {-43.9f, 2}, {-44, 3},    {-89.9f, 3}, {-90, 4},
               {-100, 4}, {-134.9f, 4}, {-135, 5},  {-180, 5},   {-221.9f, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(GachaCoin::MultiplierAt(c.angle), c.multiplier) << c.angle;
    gacha->currentAngle = c.angle;
    EXPECT_EQ(gacha->GetValue(), c.multiplier) << c.angle;
  }
  // What the zone under the needle shows while it swings: its highlight alone and its coins.
  gacha->SetBaseCoin(40);
  gacha->StartMove();
  for (int frame = 0; frame < 40; ++frame) {
    eng::FrameRunner::Run(1);
    const int m = gacha->GetValue();
    const std::array<eng::Object*, 4> groups = {gacha->groupX2, gacha->groupX3, gacha->groupX4, gacha->groupX5};
    for (size_t i = 0; i < groups.size(); ++i)
      EXPECT_EQ(groups[i]->ActiveSelf(), int(i) + 2 == m) << "frame " << frame << " at " << gacha->currentAngle;
    EXPECT_EQ(gacha->txtCoinEarnAds->Text(), "+" + std::to_string(m * 40)) << "frame " << frame;
    EXPECT_FLOAT_EQ(gacha->kim->LocalRotation(), gacha->currentAngle);
  }
}

TEST_F(GachaCoinTest, TheSpeedIsFastAtTheLeftEndAndSlowNearItAfterTheTurn) {
  struct Case {
    float angle;
    float degreesPerStep;
  } cases[] = {
      {0, 100},        // e = 0: the full speed
      {-90, 28.947f},  // e = 270: 100 × 110 / 380
      {-180, 52.632f},
      {-1, 10},        // e = 359 would be slower still: held at the least speed
      {-221.9f, 63.658f},  // one step past the right end
      {1.5f, 99.605f},    // one step past the left end
  };
  for (const Case& c : cases) EXPECT_NEAR(gacha->SpeedAt(c.angle), c.degreesPerStep, 1e-3f) << c.angle;

  // From a start the needle swings down to the right end, turns one step past it, and comes
  // back; it never goes more than one step past either end.
  const std::vector<float> swing = ReferenceSwing(600);
  EXPECT_FLOAT_EQ(swing[1], -100);
  EXPECT_NEAR(swing[2], -131.579f, 1e-3f);
  float lowest = 0, highest = -180;
  int turns = 0;
  for (size_t i = 1; i < swing.size(); ++i) {
    lowest = std::min(lowest, swing[i]);
    highest = std::max(highest, swing[i]);
    if (i >= 2 && (swing[i] - swing[i - 1]) * (swing[i - 1] - swing[i - 2]) < 0) ++turns;
  }
  EXPECT_GE(lowest, -180 - 100.0f);
  EXPECT_LE(highest, 0 + 100.0f);
  EXPECT_LT(lowest, -180) << "it overshoots the right end before it turns";
  EXPECT_GT(turns, 40) << "ten seconds swing back and forth many times";
}

TEST_F(GachaCoinTest, TheNeedleSwingsAlikeAndPaysTheSameAtAnyFrameRate) {
  constexpr float kSeconds = 1.5f;  // a whole number of frames at every rate below
  const size_t steps = size_t(kSeconds * 60);
  const std::vector<float> reference = ReferenceSwing(int(steps) + 1);
  for (int fps : {30, 50, 60, 90, 120, 144, 240}) {
    SetUp();
    gacha->SetBaseCoin(40);
    gacha->StartMove();
    const int frames = int(std::lround(kSeconds * fps));
    for (int frame = 1; frame <= frames; ++frame) {
      eng::FrameRunner::Run(1, 1.0f / float(fps));
      const long due = long(std::floor(frame * 60.0 / fps + 1e-6));
      ASSERT_EQ(gacha->StepsTaken(), due) << fps << " fps, frame " << frame;
      ASSERT_FLOAT_EQ(gacha->currentAngle, reference[size_t(due)]) << fps << " fps, frame " << frame;
    }
    gacha->StopMove();
    EXPECT_EQ(gacha->GetValue(), GachaCoin::MultiplierAt(reference[steps])) << fps << " fps";
    // Stopped, it stays; moving on, it goes on from where it stopped.
    const float stoppedAt = gacha->currentAngle;
    eng::FrameRunner::Run(10, 1.0f / float(fps));
    EXPECT_FLOAT_EQ(gacha->currentAngle, stoppedAt) << fps << " fps";
    gacha->ContinueMove();
    eng::FrameRunner::RunSeconds(1.0f / 60, 1.0f / 60);
    EXPECT_FLOAT_EQ(gacha->currentAngle, reference[steps + 1]) << fps << " fps";
  }
}

TEST_F(GachaCoinTest, AStallOfAFrameCatchesUpWithoutSkippingTheTurn) {
  // A frame that takes a third of a second (the engine's longest step) takes twenty steps.
  gacha->StartMove();
  eng::FrameRunner::Run(1, 1.0f / 3);
  EXPECT_EQ(gacha->StepsTaken(), 20);
  EXPECT_FLOAT_EQ(gacha->currentAngle, ReferenceSwing(20)[20]);
}

}  // namespace
