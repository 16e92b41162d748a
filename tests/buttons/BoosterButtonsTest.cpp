// The add-tube and undo buttons of the in-game screen, tapped through the real tap path: the
// free stocks first, then a rewarded ad per use, and what a failed or skipped ad leaves (nothing
// spent, the player told once); the add-tube button on a board whose pool is used up.
#include <algorithm>
#include <string>
#include <vector>

#include "ButtonsFixture.h"
#include "engine/core/Log.h"
#include "gameplay/TubeContainer.h"
#include "gameplay/UndoManager.h"
#include "gameplay/hint/HintController.h"

namespace {

using doubles::FakeAdUnitScript;
using nController::PersistentData;
using testing_buttons::ButtonsTest;

class BoosterButtonsTest : public ButtonsTest {
 protected:
  int UsesLeft() const { return scene_.container->AddTubeUsesLeft(); }
  // Plays the level's first recorded move.
  void PlayFirstStep() {
    const auto& step = gameplay().CurrentLevelData.steps.at(0);
    TapTube(size_t(step[0]));
    TapTube(size_t(step[1]));
    eng::FrameRunner::RunSeconds(1);
  }
};

// What one tap on a booster does, from its stock and the ad the networks hold.
struct BoosterCase {
  const char* what;
  int stock;
  FakeAdUnitScript ad;
  int stockAfter;
  bool used;       // the booster acted (a tube grew, a move was undone, or the undo stock refilled)
  bool adAsked;    // a rewarded ad was shown
  int told;        // "ADS not available!"
};

const BoosterCase kAddTubeCases[] = {
    {"a fresh install's first free use", 2, FakeAdUnitScript::Fills(), 1, true, false, 0},
    {"the last free use", 1, FakeAdUnitScript::Fills(), 0, true, false, 0},
    {"an ad that pays", 0, FakeAdUnitScript::Fills(), 0, true, true, 0},
    {"no ad ready", 0, FakeAdUnitScript::NoFill(), 0, false, false, 1},
    {"an ad that fails to show", 0, FakeAdUnitScript::FailsToShow(), 0, false, true, 1},
    {"an ad closed before its reward", 0, FakeAdUnitScript::Fills().WithoutReward(), 0, false, true, 1},
};

TEST_F(BoosterButtonsTest, AddTubeSpendsItsFreeStockThenOneRewardedAdPerTube) {
  for (const BoosterCase& c : kAddTubeCases) {
    StartPlaying(3, c.ad, [&c] { PersistentData::AddTubeLeft().Value(c.stock); });
    if (c.adAsked) ASSERT_TRUE(WaitForRewardedAd()) << c.what;
    else eng::FrameRunner::RunSeconds(3);  // the networks have answered their loads
    EXPECT_EQ(Label(addTube()), std::to_string(c.stock)) << c.what;
    EXPECT_EQ(StockBadgeShown(addTube()), c.stock > 0) << c.what;
    EXPECT_EQ(AdBadgeShown(addTube()), c.stock == 0) << c.what;
    const int usesBefore = UsesLeft();

    ASSERT_TRUE(game_->TapButton(addTube().art.button)) << c.what;
    eng::FrameRunner::RunSeconds(2);
    EXPECT_EQ(PersistentData::AddTubeLeft().Value(), c.stockAfter) << c.what;
    EXPECT_EQ(Label(addTube()), std::to_string(c.stockAfter)) << c.what;
    EXPECT_EQ(AdBadgeShown(addTube()), c.stockAfter == 0) << c.what;
    EXPECT_EQ(UsesLeft(), usesBefore - (c.used ? 1 : 0)) << c.what << ": the board grew by one slot or not at all";
    EXPECT_EQ(RewardedRequests("reward_add_tube"), c.adAsked ? 1 : 0) << c.what;
    EXPECT_EQ(AdsNotAvailableTold(), c.told) << c.what;
  }
}

TEST_F(BoosterButtonsTest, UndoTakesBackAMovePerStockAndAnAdRefillsTheStockWithoutUndoing) {
  const BoosterCase cases[] = {
      {"a fresh install's first undo", 5, FakeAdUnitScript::Fills(), 4, true, false, 0},
      {"an ad that pays refills the stock", 0, FakeAdUnitScript::Fills(), 5, true, true, 0},
      {"no ad ready", 0, FakeAdUnitScript::NoFill(), 0, false, false, 1},
      {"an ad that fails to show", 0, FakeAdUnitScript::FailsToShow(), 0, false, true, 1},
      {"an ad closed before its reward", 0, FakeAdUnitScript::Fills().WithoutReward(), 0, false, true, 1},
  };
  for (const BoosterCase& c : cases) {
    StartPlaying(3, c.ad, [&c] { PersistentData::UndoLeft().Value(c.stock); });
    if (c.adAsked) ASSERT_TRUE(WaitForRewardedAd()) << c.what;
    else eng::FrameRunner::RunSeconds(3);
    const auto start = scene_.container->model;
    PlayFirstStep();
    const auto moved = scene_.container->model;
    ASSERT_NE(moved, start) << c.what;

    ASSERT_TRUE(game_->TapButton(undo().art.button)) << c.what;
    eng::FrameRunner::RunSeconds(2);
    EXPECT_EQ(PersistentData::UndoLeft().Value(), c.stockAfter) << c.what;
    EXPECT_EQ(Label(undo()), std::to_string(c.stockAfter)) << c.what;
    EXPECT_EQ(AdBadgeShown(undo()), c.stockAfter == 0) << c.what;
    const bool undone = scene_.container->model == start;
    EXPECT_EQ(undone, c.used && !c.adAsked) << c.what << ": only a free use undoes; the ad refills the stock";
    EXPECT_EQ(RewardedRequests("reward_undo"), c.adAsked ? 1 : 0) << c.what;
    EXPECT_EQ(AdsNotAvailableTold(), c.told) << c.what;
  }
  // After the refill the next tap undoes and shows 4.
  ASSERT_EQ(PersistentData::UndoLeft().Value(), 0);
  StartPlaying(3, FakeAdUnitScript::Fills(), [] { PersistentData::UndoLeft().Value(0); });
  ASSERT_TRUE(WaitForRewardedAd());
  const auto start = scene_.container->model;
  PlayFirstStep();
  ASSERT_TRUE(game_->TapButton(undo().art.button));
  eng::FrameRunner::RunSeconds(2);
  ASSERT_EQ(Label(undo()), "5");
  ASSERT_TRUE(game_->TapButton(undo().art.button));
  eng::FrameRunner::RunSeconds(1);
  EXPECT_EQ(Label(undo()), "4");
  EXPECT_EQ(scene_.container->model, start);
}

// A level on the whole pool: two mixed tubes and the rest empty, no pool tube left to add.
nDataConfig::LevelData WholePoolLevel(int tubes) {
  nDataConfig::LevelData record;
  record.puzzle_id = "whole_pool";
  record.tubes.assign(size_t(tubes), {0, 0, 0, 0});
  record.tubes[0] = {1, 2, 1, 2};
  record.tubes[1] = {2, 1, 2, 1};
  return record;
}

TEST_F(BoosterButtonsTest, WithNoFreeTubeLeftTheAddTubeButtonSpendsNothingAndShowsItselfUnavailable) {
  for (int stock : {2, 0}) {
    StartPlaying(3, FakeAdUnitScript::Fills(), [stock] { PersistentData::AddTubeLeft().Value(stock); });
    ASSERT_TRUE(WaitForRewardedAd());
    gameplay().LoadLevel(4, WholePoolLevel(nGameplay::TubeContainer::kPlayerPoolSize), false, false, false);
    ASSERT_TRUE(WaitUntilPlaying());
    eng::FrameRunner::Run(3);
    ASSERT_EQ(UsesLeft(), 0);
    EXPECT_FALSE(addTube().Available());
    EXPECT_FALSE(StockBadgeShown(addTube())) << "greyed, without its badges";
    EXPECT_FALSE(AdBadgeShown(addTube()));
    EXPECT_NE(addTube().art.face->GetColor(), addTube().art.tint);

    eng::LogCapture log;
    ASSERT_TRUE(game_->TapButton(addTube().art.button));
    eng::FrameRunner::RunSeconds(2);
    EXPECT_EQ(PersistentData::AddTubeLeft().Value(), stock) << "no free use spent";
    EXPECT_EQ(RewardedRequests("reward_add_tube"), 0) << "no ad asked for";
    EXPECT_EQ(AdsNotAvailableTold(), 0);
    EXPECT_TRUE(log.Contains("Add tube: the board has no free tube left"));

    // The hint of the later levels points at the add-tube button: never at one that can do nothing.
    auto* hints = nController::HintController::gInstance;
    ASSERT_NE(hints, nullptr);
    hints->SetHintType(1);
    hints->ShowHint();
    EXPECT_FALSE(hints->hintAddTube && hints->hintAddTube->ActiveSelf());
  }
}

TEST_F(BoosterButtonsTest, QuickTapsOnTheLastFreeTubeSpendOnlyWhatTheBoardCanTake) {
  StartPlaying(3, FakeAdUnitScript::NoFill(), [] { PersistentData::AddTubeLeft().Value(10); });
  gameplay().LoadLevel(4, WholePoolLevel(nGameplay::TubeContainer::kPlayerPoolSize - 1), false, false, false);
  ASSERT_TRUE(WaitUntilPlaying());
  eng::FrameRunner::Run(3);
  ASSERT_EQ(UsesLeft(), nGameplay::TubeContainer::kAddedTubeMaxSize);
  // Six taps well within the half second each use takes to land: the fifth and sixth find the
  // room already promised.
  for (int tap = 0; tap < 6; ++tap) ASSERT_TRUE(game_->TapButton(addTube().art.button));
  EXPECT_EQ(PersistentData::AddTubeLeft().Value(), 10 - nGameplay::TubeContainer::kAddedTubeMaxSize);
  EXPECT_FALSE(addTube().Available()) << "greyed before the uses have landed";
  eng::FrameRunner::RunSeconds(2);
  EXPECT_EQ(UsesLeft(), 0);
  EXPECT_EQ(gameplay().AddTubeCount, nGameplay::TubeContainer::kAddedTubeMaxSize);
  EXPECT_EQ(AdsNotAvailableTold(), 0);
}

TEST_F(BoosterButtonsTest, ANewLevelClearsTheUsesStillOnTheirWay) {
  StartPlaying(3, FakeAdUnitScript::NoFill());
  ASSERT_TRUE(game_->TapButton(addTube().art.button));
  ASSERT_TRUE(game_->TapButton(addTube().art.button));
  gameplay().Replay();  // before either use has landed
  ASSERT_TRUE(WaitUntilPlaying());
  const int usesLeft = UsesLeft();
  eng::FrameRunner::RunSeconds(2);
  EXPECT_EQ(UsesLeft(), usesLeft) << "the replayed board did not grow";
}

}  // namespace
