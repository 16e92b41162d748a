// The unlock progress of the end screen on the real game: which rewards a run of wins, special
// levels, skips and relaunches opens (each once), the order they open in and Next after the
// last, the coin wheel's payouts through the ad bridge, and pictures of the screens.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/present/ui/UIButtonBase.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIText.h"
#include "levels/flow/GameController.h"
#include "monetization/SdkBridge.h"
#include "playerdata/PersistentData.h"
#include "playerdata/items/BallConfig.h"
#include "playerdata/items/LidConfig.h"
#include "playerdata/items/ThemeConfig.h"
#include "playerdata/items/TubeConfig.h"
#include "services/localization/LocalizationController.h"
#include "engine/present/ui/UIFonts.h"
#include "tests/doubles/FakeServices.h"
#include "tests/support/CaptureFolder.h"
#include "tests/support/StoreOnDisk.h"
#include "ui/coins/EventEarnCoin.h"
#include "ui/notification/EventNotification.h"
#include "ui/panels/PopupLayout.h"
#include "ui/panels/UiController.h"
#include "ui/panels/UiEndgame.h"
#include "ui/unlock/GachaCoin.h"
#include "ui/unlock/PopupGachaCoin.h"
#include "ui/unlock/UiUnlockProgressController.h"
#include "services/RateGameController.h"

namespace {

using namespace testing_game;
using nController::PersistentData;
using nDataConfig::eUnlockType;
using nLocalization::LocalizationController;
using nUI::UiController;
using nUI::UiEndgame;
using nUI::nGacha::PopupGachaCoin;
using nUI::nUnlockProgress::UiUnlockProgressSkinItem;

namespace items = nDataConfig::nItemConfig;

bool EndScreenShows() { return UiController::gInstance->currentState == UiController::nUIState::Endgame; }

// A stand-in for the unlock pop-up of a new skin: a button on the pop-up canvas that shows while
// "open" and closes when tapped.
class TestUnlockPopup {
 public:
  std::vector<std::string> shown;  // item ids, in the order they were shown

  void Install() {
    button_ = &eng::GetWorld().CreateObject("TestUnlockPopup", &nUI::nPopupLayout::PopupCanvas());
    eng::RequireRect(*button_).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    button_->AddComponent<eng::UIImage>();
    button_->AddComponent<eng::UIButtonBase>().onClick.Add([this] { Close(); });
    button_->SetActive(false);
    UiUnlockProgressSkinItem::unlockPopup = {
        [this](const nUI::nUnlockProgress::ItemPtr& item, std::function<void()> onClose) {
          shown.push_back(item->itemId);
          onClose_ = std::move(onClose);
          button_->SetActive(true);
        },
        [this]() -> eng::Object* { return IsOpen() ? button_ : nullptr; }};
  }
  bool IsOpen() const { return button_ && button_->ActiveSelf(); }

 private:
  void Close() {
    button_->SetActive(false);
    auto close = std::move(onClose_);
    onClose_ = nullptr;
    if (close) close();
  }

  eng::Object* button_ = nullptr;
  std::function<void()> onClose_;
};

template <class Config>
std::shared_ptr<const Config> Item(const std::string& id, int level, eUnlockType unlock = eUnlockType::Reward) {
  auto item = std::make_shared<Config>();
  item->itemId = id;
  item->levelUnlock = level;
  item->unlockType = unlock;
  return item;
}

// Each catalogue as shipped up to its first record (the one in use), then the given records.
struct Prizes {
  std::vector<std::shared_ptr<const items::TubeConfig>> tubes;
  std::vector<std::shared_ptr<const items::ThemeConfig>> themes;
  std::vector<std::shared_ptr<const items::BallConfig>> balls;
  std::vector<std::shared_ptr<const items::LidConfig>> lids;

  void Install() const {
    Replace(items::TubeConfig::allConfigs, tubes);
    Replace(items::ThemeConfig::allConfigs, themes);
    Replace(items::BallConfig::allConfigs, balls);
    Replace(items::LidConfig::allConfigs, lids);
  }
  template <class T>
  static void Replace(std::vector<T>& catalogue, const std::vector<T>& records) {
    catalogue.resize(1);
    catalogue.insert(catalogue.end(), records.begin(), records.end());
  }
};

class UnlockProgressTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    fakes_.emplace(doubles::FakeServices::Install());
  }
  void TearDown() override {
    UiUnlockProgressSkinItem::unlockPopup = {};
    GameTest::TearDown();
    fakes_.reset();
    LocalizationController::Reset();
    eng::UIFonts::SetCjkStyle(eng::CjkStyle::Japanese);
  }

  // Starts the game (the flow runs, so wins run their win sequence) with the stand-in unlock
  // pop-up and, when given, these prizes in the catalogues.
  void Launch(const Prizes* prizes = nullptr, int width = 540, int height = 960) {
    StartGame(/*startFlow=*/true, width, height);
    // The rating prompt's level thresholds fall among these wins; its own tests cover it, and
    // here it would only stand before the end screen.
    nController::RateGameController::rateGameEnable = false;
    eng::FrameRunner::Run(3);
    unlockPopup_.Install();
    if (prizes) prizes->Install();
  }
  void Relaunch(const Prizes* prizes) {
    RestartProcess();
    fakes_.reset();
    fakes_.emplace(doubles::FakeServices::Install());
    Launch(prizes);
  }

  // A player who has had no reward yet (the data folder is kept across relaunches).
  static void ForgetPaidRewards() {
    for (const char* track : {"Coin", "Tube", "Theme", "Ball", "Lid"})
      eng::Settings::DeleteKey(std::string("UnlockProgressPaid_") + track);
  }

  UiEndgame& endgame() { return *UiEndgame::gInstance; }
  PopupGachaCoin& wheel() { return *PopupGachaCoin::gInstance; }

  // Plays the normal level of the stored counter and wins it; returns once the end screen shows.
  void WinNormalLevel() {
    nController::GameController::PlayNormalLevel();
    ASSERT_TRUE(WaitUntilPlaying());
    gameplay().CheatWin();
    ASSERT_TRUE(eng::FrameRunner::RunUntil(EndScreenShows, 900));
  }
  void WinSpecialLevel() {
    nController::GameController::PlaySpecialLevel({"special", {{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 0, 0}}, {}});
    ASSERT_TRUE(WaitUntilPlaying());
    gameplay().CheatWin();
    ASSERT_TRUE(eng::FrameRunner::RunUntil(EndScreenShows, 900));
  }
  // Skips levels through the game's own skip: the counter moves on without a win.
  void Skip(int levels) {
    nController::GameController::PlayNormalLevel();
    for (int i = 0; i < levels; ++i) {
      ASSERT_TRUE(WaitUntilPlaying());
      gameplay().ForceNextLevel();
    }
    ASSERT_TRUE(WaitUntilPlaying());
  }

  // On the end screen: answers every reward without an ad as it opens, through the tap path,
  // until Next shows. Returns the rewards in the order they opened; checks that no two were
  // ever open at once and that Next waited for the last.
  std::vector<std::string> TakeRewardsUntilNext() {
    std::vector<std::string> opened;
    for (int frame = 0; frame < 60 * 20 && !endgame().NextShown(); ++frame) {
      const bool wheelUp = wheel().IsShow, skinUp = unlockPopup_.IsOpen();
      EXPECT_FALSE(wheelUp && skinUp) << "two rewards on top of each other";
      if (wheelUp || skinUp) {
        EXPECT_FALSE(endgame().btnNext->ActiveSelf()) << "Next while a reward is open";
      }
      const auto* open = endgame().rewardChain.OpenStep();
      if (eng::Object* answer = endgame().rewardChain.AnswerButton()) {
        if (opened.empty() || opened.back() != open->name) opened.push_back(open->name);
        EXPECT_TRUE(game_->TapButton(answer)) << open->name;
        continue;
      }
      eng::FrameRunner::Run(1);
    }
    EXPECT_TRUE(endgame().NextShown()) << "Next after the last reward";
    EXPECT_TRUE(endgame().rewardChain.Idle());
    return opened;
  }
  // Every rewarded ad unit the game has used so far, and every one it will use, follows `script`.
  void RewardedAdsFollow(const doubles::FakeAdUnitScript& script) {
    fakes_->AdsFollow(script);
    for (const auto& network : {fakes_->admob, fakes_->applovin, fakes_->fairbid})
      for (const auto& call : network->Calls())
        if (call.format == platform::AdFormat::Rewarded) network->Script(call.unitId) = script;
  }
  // The coin bar's numbers as they end, or "hidden".
  std::string CoinBar() {
    auto* bar = endgame().unlockProgress->itemCoin;
    if (!bar->GetObject().ActiveSelf()) return "hidden";
    return bar->txtProgress->Text();
  }

  std::optional<doubles::FakeServices> fakes_;
  TestUnlockPopup unlockPopup_;
};

// Pictures of the end screen with its bars and of the coin wheel, at the shapes a player may
// hold the game in, in English and Japanese.
TEST_F(UnlockProgressTest, TheEndScreenAndTheCoinWheelArePictured) {
  struct Shape {
    int width, height;
    const char* name;
  } shapes[] = {{540, 960, "portrait"}, {960, 540, "landscape"}, {360, 640, "small"}, {1080, 2160, "large"}};
  const auto dir = test::CaptureFolder("unlock-progress");
  for (const char* language : {"English", "Japanese"})
    for (const Shape& shape : shapes) {
      RestartProcess();
      ForgetPaidRewards();
      PersistentData::Init();
      PersistentData::PlayingLevel().Value(11);
      Launch(nullptr, shape.width, shape.height);
      LocalizationController::SelectLanguage(language);
      WinNormalLevel();
      eng::FrameRunner::RunSeconds(1.35f);  // the bars pop in and fill
      const std::string tag = std::string(language) + "_" + shape.name;
      EXPECT_TRUE(game_->Capture(dir / ("endgame_" + tag + ".png")));
      ASSERT_TRUE(eng::FrameRunner::RunUntil([&] { return wheel().IsShow; }, 120));
      eng::FrameRunner::RunSeconds(0.4f);
      ASSERT_TRUE(eng::FrameRunner::RunUntil([&] { return wheel().gachaCoin->GetValue() == 4; }, 120));
      wheel().gachaCoin->StopMove();
      EXPECT_TRUE(game_->Capture(dir / ("wheel_" + tag + ".png")));
      ASSERT_TRUE(game_->TapButton(wheel().btnContinue));
      eng::FrameRunner::RunSeconds(0.5f);
      EXPECT_TRUE(game_->Capture(dir / ("wheel_paid_" + tag + ".png")));
      ASSERT_TRUE(eng::FrameRunner::RunUntil([&] { return endgame().NextShown(); }, 240));
      eng::FrameRunner::RunSeconds(0.6f);
      EXPECT_TRUE(game_->Capture(dir / ("endgame_next_" + tag + ".png")));
    }
}

}  // namespace

namespace {

// A run of one player: wins, a special level (the counter stays), skips over a skin's level
// and the first coin level, a relaunch. Each reward opens once, at the first win that reaches
// or has passed its level, and a coin level jumped over shows its bar full.
TEST_F(UnlockProgressTest, EachRewardOpensOnceWhateverTheWayToItsLevel) {
  const Prizes prizes{{Item<items::TubeConfig>("tube_coin", 3, eUnlockType::Coin), Item<items::TubeConfig>("tube_4", 4)},
                      {Item<items::ThemeConfig>("theme_30", 30)},
                      {Item<items::BallConfig>("ball_9", 9, eUnlockType::Free)},
                      {Item<items::LidConfig>("lid_40", 40)}};
  struct Step {
    enum Kind { Win, Special, Skip, Relaunch } kind;
    int skips;
    int levelAfter;
    std::vector<std::string> rewards;
    const char* coinBar;
  };
  const Step steps[] = {
      {Step::Win, 0, 3, {}, "3/12"},  // a coin item at level 3 is never a prize
      {Step::Win, 0, 4, {"unlock pop-up tube_4"}, "4/12"},
      {Step::Special, 0, 4, {}, "4/12"},  // the counter stays: nothing is paid again
      {Step::Skip, 6, 10, {}, nullptr},   // over the ball's level 9
      {Step::Win, 0, 11, {"unlock pop-up ball_9"}, "11/12"},
      {Step::Relaunch, 0, 11, {}, nullptr},
      {Step::Skip, 1, 12, {}, nullptr},  // over the first coin level
      {Step::Win, 0, 13, {"coin wheel"}, "12/12"},
      {Step::Special, 0, 13, {}, "13/20"},
      {Step::Win, 0, 14, {}, "14/20"},
  };
  PersistentData::Init();
  PersistentData::PlayingLevel().Value(2);
  Launch(&prizes);
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE("step " + std::to_string(i + 1));
    switch (step.kind) {
      case Step::Win: WinNormalLevel(); break;
      case Step::Special: WinSpecialLevel(); break;
      case Step::Skip: Skip(step.skips); break;
      case Step::Relaunch: Relaunch(&prizes); break;
    }
    ASSERT_EQ(PersistentData::PlayingLevel().Value(), step.levelAfter);
    if (step.kind == Step::Win || step.kind == Step::Special) {
      EXPECT_EQ(TakeRewardsUntilNext(), step.rewards);
      EXPECT_EQ(CoinBar(), step.coinBar);
    }
  }
  EXPECT_EQ(unlockPopup_.shown, (std::vector<std::string>{"tube_4", "ball_9"}));
}

// A win that reaches the coin level and two skins at once: the wheel, then the skins in the
// order of their bars, each after the one before has closed; Next after the last.
TEST_F(UnlockProgressTest, RewardsOfOneWinOpenOneAfterAnotherAndNextComesAfterTheLast) {
  const Prizes prizes{{Item<items::TubeConfig>("tube_12", 12)},
                      {Item<items::ThemeConfig>("theme_50", 50)},
                      {Item<items::BallConfig>("ball_12", 12, eUnlockType::Free)},
                      {Item<items::LidConfig>("lid_60", 60)}};
  PersistentData::Init();
  PersistentData::PlayingLevel().Value(11);
  Launch(&prizes);
  WinNormalLevel();
  const int coinsBefore = PersistentData::Coin().Value();
  EXPECT_EQ(TakeRewardsUntilNext(),
            (std::vector<std::string>{"coin wheel", "unlock pop-up tube_12", "unlock pop-up ball_12"}));
  EXPECT_EQ(unlockPopup_.shown, (std::vector<std::string>{"tube_12", "ball_12"}));
  EXPECT_EQ(PersistentData::Coin().Value(), coinsBefore + 40) << "the wheel's base coins, taken without an ad";
  EXPECT_FALSE(wheel().IsShow);
}

// The bars asked to fill again while they fill (a second run of the end screen's steps): each
// bar fills once more, its reward opens once, and Next still comes.
TEST_F(UnlockProgressTest, BarsAskedToFillTwiceStillLetNextCome) {
  const Prizes prizes{{Item<items::TubeConfig>("tube_12", 12)}, {}, {}, {}};
  PersistentData::Init();
  PersistentData::PlayingLevel().Value(11);
  Launch(&prizes);
  WinNormalLevel();
  ASSERT_TRUE(eng::FrameRunner::RunUntil([&] { return endgame().unlockProgress->Animating(); }, 240));
  eng::FrameRunner::RunSeconds(0.2f);
  endgame().unlockProgress->AnimateProgress({});
  EXPECT_EQ(TakeRewardsUntilNext(), (std::vector<std::string>{"coin wheel", "unlock pop-up tube_12"}));
}

}  // namespace

namespace {

// Where a needle from `angle`, turning towards `direction`, is after `steps` steps.
float AngleAfter(float angle, float direction, long steps) {
  nUI::nEndGame::nGachaCoin::GachaCoin needle;
  needle.currentAngle = angle;
  needle.currentDirection = direction;
  for (long i = 0; i < steps; ++i) needle.Step();
  return needle.currentAngle;
}

// The coin wheel's answers through the real ad bridge (over the fake ad networks): an ad that
// pays multiplies the base coins by the zone under the needle; the base coins need no ad; an ad
// that cannot be shown, fails or is cut short says "ADS not available!" once and lets the
// needle swing on from where it stopped. The pop-up closes two seconds after the coins, once.
TEST_F(UnlockProgressTest, TheCoinWheelPaysItsZoneByAdItsBaseWithoutAndSwingsOnWhenTheAdFails) {
  using doubles::FakeAdUnitScript;
  struct Case {
    const char* what;
    std::optional<FakeAdUnitScript> adBeforeLaunch;  // how every ad network answers from the start
    std::optional<FakeAdUnitScript> adAtClaim;       // ... and from the claim on
    bool byAd;                                       // tap the claim, else the base coins
    int coins;
    int toldNoAd;
  } cases[] = {
      {"an ad that pays, needle at -100", std::nullopt, std::nullopt, true, 160, 0},
      {"the base coins", std::nullopt, std::nullopt, false, 40, 0},
      {"an ad that fails to show", std::nullopt, FakeAdUnitScript::FailsToShow(), true, 40, 1},
      {"an ad closed before its reward", std::nullopt, FakeAdUnitScript::Fills().WithoutReward(), true, 40, 1},
      {"no ad ready", FakeAdUnitScript::NoFill(), std::nullopt, true, 40, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestartProcess();
    fakes_.reset();
    fakes_.emplace(doubles::FakeServices::Install());
    if (c.adBeforeLaunch) fakes_->AdsFollow(*c.adBeforeLaunch);
    ForgetPaidRewards();  // the case before was paid
    PersistentData::Init();
    PersistentData::PlayingLevel().Value(11);
    Launch();
    WinNormalLevel();
    ASSERT_TRUE(eng::FrameRunner::RunUntil([&] { return wheel().IsShow; }, 240));
    eng::FrameRunner::RunSeconds(0.5f);
    if (!c.adBeforeLaunch) {  // the rewarded ads load a while after the start, the wheel swinging meanwhile
      ASSERT_TRUE(eng::FrameRunner::RunUntil(nController::SdkBridge::IsRewardAdsReady, 60 * 30));
    }
    if (c.adAtClaim) RewardedAdsFollow(*c.adAtClaim);

    std::vector<std::string> told;
    const auto listener = nUI::nNotification::EventNotification::Register([&told](const std::string& t) { told.push_back(t); });
    auto& needle = *wheel().gachaCoin;
    const int coinsBefore = PersistentData::Coin().Value();
    if (c.byAd) {
      needle.StopMove();  // as if stopped at -100 on its way down
      needle.currentAngle = -100;
      needle.currentDirection = -1;
      const long steps = needle.StepsTaken();
      ASSERT_TRUE(game_->TapButton(wheel().btnClaimAds));
      if (c.coins == 40) {  // the ad did not pay: the needle swings on from -100
        ASSERT_TRUE(eng::FrameRunner::RunUntil([&] { return needle.StepsTaken() > steps; }, 120));
        EXPECT_NEAR(needle.currentAngle, AngleAfter(-100, -1, needle.StepsTaken() - steps), 1e-3f);
        EXPECT_TRUE(wheel().IsShow);
        EXPECT_EQ(PersistentData::Coin().Value(), coinsBefore) << "nothing paid yet";
        ASSERT_TRUE(game_->TapButton(wheel().btnContinue));
      }
    } else {
      ASSERT_TRUE(game_->TapButton(wheel().btnContinue));
    }
    ASSERT_TRUE(eng::FrameRunner::RunUntil([&] { return PersistentData::Coin().Value() != coinsBefore; }, 120));
    EXPECT_EQ(PersistentData::Coin().Value(), coinsBefore + c.coins);
    EXPECT_EQ(wheel().txtCoinEarnAds->Text(), "+" + std::to_string(c.coins));
    EXPECT_FALSE(wheel().groupBtn->ActiveSelf()) << "the buttons go with the claim";
    eng::FrameRunner::RunSeconds(1.8f);
    EXPECT_TRUE(wheel().IsShow) << "the coins fly first";
    ASSERT_TRUE(eng::FrameRunner::RunUntil([&] { return endgame().NextShown(); }, 120)) << "closed, then Next";
    EXPECT_FALSE(wheel().IsShow);
    eng::FrameRunner::RunSeconds(3);
    nUI::nNotification::EventNotification::Unregister(listener);
    EXPECT_EQ(PersistentData::Coin().Value(), coinsBefore + c.coins) << "paid once";
    EXPECT_EQ(std::count(told.begin(), told.end(), "ADS not available!"), c.toldNoAd);
    EXPECT_EQ(fakes_->AdPlacements(platform::AdFormat::Rewarded),
              c.byAd && !c.adBeforeLaunch ? std::vector<std::string>{"reward_x2Coin"} : std::vector<std::string>{});
  }
}

// A kill at any moment of the payout keeps the reward whole: the file holds neither the paid
// mark nor the coins, or both. (A mark without its coins would lose the reward for good; coins
// without the mark would pay it again at the next win.)
TEST_F(UnlockProgressTest, TheWheelsCoinsAndItsPaidMarkReachTheFileTogether) {
  PersistentData::Init();
  PersistentData::PlayingLevel().Value(11);
  PersistentData::Coin().Value(100);
  Launch();
  WinNormalLevel();
  ASSERT_TRUE(eng::FrameRunner::RunUntil([&] { return wheel().IsShow && !wheel().Busy(); }, 240));
  test::StoreOnDisk disk(dataDir_);
  auto onDisk = [&disk] { return disk.Text("UnlockProgressPaid_Coin") + " " + disk.Text("Coin"); };
  const std::string before = onDisk();
  std::vector<std::string> duringPayment;
  const auto announced = nUI::nButtonCoin::EventEarnCoin::Register([&](auto) { duringPayment.push_back(onDisk()); });
  auto written = PersistentData::Coin().onValueChange.Connect([&] { duringPayment.push_back(onDisk()); });
  ASSERT_TRUE(game_->TapButton(wheel().btnContinue));
  nUI::nButtonCoin::EventEarnCoin::Unregister(announced);
  written.Reset();
  EXPECT_EQ(duringPayment, (std::vector<std::string>{before, before}));
  EXPECT_EQ(onDisk(), "12 140");
}

}  // namespace
