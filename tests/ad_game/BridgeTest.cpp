// The game's ad bridge on the facade: the level gate of interstitials, "ADS not available!" once
// per tap, the loading pop-up's time limit, and the game's banner owner's collapsible banner.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "monetization/AdStatic.h"
#include "monetization/CustomBannerAdsScript.h"
#include "monetization/SdkBridge.h"
#include "playerdata/PersistentData.h"
#include "tests/game/GameFixture.h"
#include "tracking/remote/RemoteConfigControl.h"
#include "ui/notification/EventNotification.h"
#include "ui/panels/PopupAdLoading.h"

namespace {

using nController::PersistentData;
using nController::SdkBridge;
using nTracker::RemoteConfigControl;
using Vantor::Monetization::AdStatic;
using Vantor::Monetization::CustomBannerAdsScript;
using Vantor::Monetization::EAdNetwork;
using Vantor::Monetization::EAdUnitType;

// Compared with what the bridge logs, so a change to the bridge's wording has to be made here too.
constexpr const char* kLevelGateLine = "Show Inter Fail: level smaller min level show inter";

class BridgeTest : public testing_game::GameTest {
 protected:
  void TearDown() override {
    // The threshold is static and outlives the test, so the changed value would otherwise reach
    // the tests that run after this one.
    RemoteConfigControl::minLevelShowForceAds = 6;
    GameTest::TearDown();
  }
};

TEST_F(BridgeTest, InterstitialsWaitForTheConfiguredLevelAndAlwaysClose) {
  struct Case {
    // Counted from zero: a stored 4 is level 5 to the player. The gate compares the player's
    // number, so 4 against a threshold of 6 is held back and 5, which is level 6, passes.
    int storedLevel;
    int threshold;
    bool toFacade;
  } cases[] = {
      {4, 6, false},  // level 5
      {5, 6, true},   // level 6
      {0, 0, true},   // a threshold of 0 lets every level through
      {0, 1, true},
      {8, 10, false},
  };
  StartGame(false);
  for (const Case& c : cases) {
    PersistentData::PlayingLevel().Value(c.storedLevel);
    RemoteConfigControl::minLevelShowForceAds = c.threshold;
    // Opened anew for each case, so a line from the case before cannot satisfy this one.
    eng::LogCapture log;
    int closes = 0;
    SdkBridge::ShowInterstitial([&closes] { ++closes; }, "ingame_replay");
    const std::string which = "level " + std::to_string(c.storedLevel + 1) + ", threshold " + std::to_string(c.threshold);
    EXPECT_EQ(log.Contains(kLevelGateLine), !c.toFacade) << which;
    EXPECT_EQ(log.ContainsFragment("Call Show Interstitial"), c.toFacade) << which;
    if (!c.toFacade) {
      // Looked at before any frame runs: a caller held back by the gate gets its close inside the
      // call.
      EXPECT_EQ(closes, 1) << which << ": closed before the call returns";
    }
    game_->StepSeconds(1);
    // An upper bound for both outcomes: an answer that came a second time in a later frame would
    // fail here.
    EXPECT_LE(closes, 1) << which;
  }
}

TEST_F(BridgeTest, ARewardedRequestWithoutAReadyAdTellsThePlayerOncePerTap) {
  StartGame(false);
  std::vector<std::string> told;
  // The listener writes to a local list, so it is unregistered before the test ends.
  const auto id = nUI::nNotification::EventNotification::Register([&told](const std::string& t) { told.push_back(t); });
  int fails = 0;
  SdkBridge::ShowRewarded(nullptr, nullptr, "reward_add_tube");  // no callbacks at all
  SdkBridge::ShowRewarded(nullptr, [&fails] { ++fails; }, "reward_skiplevel");
  game_->StepSeconds(1);
  nUI::nNotification::EventNotification::Unregister(id);
  // Two requests, two messages: the one without callbacks must tell the player as well.
  EXPECT_EQ(told, (std::vector<std::string>{"ADS not available!", "ADS not available!"}));
  EXPECT_EQ(fails, 1);
  EXPECT_FALSE(SdkBridge::IsRewardAdsReady());
}

TEST_F(BridgeTest, TheLoadingPopUpHidesItselfAfterTenSecondsOfRealTime) {
  StartGame(false);
  nUI::PopupAdLoading::Show();
  game_->Step(1);
  ASSERT_TRUE(nUI::PopupAdLoading::IsShown());
  // With the time scale at 0 a limit kept in game time would never run out, so the final hide
  // proves that real time is counted.
  eng::Time::SetTimeScale(0);  // the game's time may stand still meanwhile
  game_->StepSeconds(9.5f);
  EXPECT_TRUE(nUI::PopupAdLoading::IsShown());
  // At 9.5 s of the first limit. Had it kept running, it would end 0.5 s later, and the check
  // after another 9.5 s would find the pop-up gone.
  nUI::PopupAdLoading::Show();  // shown again: the limit starts again
  game_->StepSeconds(9.5f);
  EXPECT_TRUE(nUI::PopupAdLoading::IsShown());
  // 10.2 s after the second show, just past the restarted limit.
  game_->StepSeconds(0.7f);
  EXPECT_FALSE(nUI::PopupAdLoading::IsShown());
  // The scale is global to the engine, so it is put back before the last part.
  eng::Time::SetTimeScale(1);
  nUI::PopupAdLoading::Show();
  nUI::PopupAdLoading::Hide();
  // Longer than the limit, so a timer left over from the hidden pop-up has had time to fire; it
  // must not bring the pop-up back.
  game_->StepSeconds(11);
  EXPECT_FALSE(nUI::PopupAdLoading::IsShown());
}

// A banner unit that records its loads and obeys its show and hide at once.
class RecordingBanner : public Vantor::Monetization::AdUnit,
                        public Vantor::Monetization::IBanner,
                        public Vantor::Monetization::ICollapsibleBanner {
 public:
  explicit RecordingBanner(EAdNetwork network) : network_(network) { SetAdId("banner-placeholder"); }
  std::vector<bool> loads;  // collapsible or not, per load
  bool showing = false;
  bool collapsible = false;

  std::string GetAdSources() const override { return "test"; }
  void Load() override {
    // Records the flag as it stands at this moment, so SetBannerCollapsed counts only when it is
    // called before the load.
    loads.push_back(collapsible);
    showing = true;
  }
  bool IsReady() override { return true; }
  void ShowImpl() override { showing = true; }
  void Destroy() override { showing = false; }
  EAdNetwork GetAdNetwork() const override { return network_; }
  EAdUnitType GetAdUnitType() const override { return EAdUnitType::Banner; }
  bool IsBannerShowing() const override { return showing; }
  void Hide() override { showing = false; }
  float GetBannerHeight() override { return showing ? 100.0f : 0.0f; }
  void SetBannerCollapsed(bool isCollapsed) override { collapsible = isCollapsed; }
  void CloseExpanded() {
    // The callback is moved out and the field cleared before the call, so that a callback which
    // loads a new banner and sets a new closedCallback does not have it wiped afterwards. A
    // moved-from std::function has no guaranteed value, hence the explicit null.
    auto callback = std::move(closedCallback);
    closedCallback = nullptr;
    if (callback) callback();
  }

 private:
  EAdNetwork network_;
};

struct BannerOwner {
  std::shared_ptr<RecordingBanner> admob = std::make_shared<RecordingBanner>(EAdNetwork::Admob);
  std::shared_ptr<RecordingBanner> max = std::make_shared<RecordingBanner>(EAdNetwork::Applovin);
  CustomBannerAdsScript* script = nullptr;

  explicit BannerOwner(int interval) {
    auto& object = eng::GetWorld().CreateObject("BannerOwnerUnderTest");
    script = &object.AddComponent<CustomBannerAdsScript>();
    // The component exists before its banners are set, so the owner must be fully built before the
    // next frame runs. The pointers are shared: the test keeps reading the same units the script
    // drives.
    script->bannerAdmob = admob;
    script->bannerMax = max;
    script->bannerCollapsedInterval = interval;
  }
};

TEST_F(BridgeTest, TheCollapsibleBannerComesAtMostOncePerIntervalAndAnOrdinaryOneFollowsIt) {
  StartGame(false);
  CustomBannerAdsScript* leftover = CustomBannerAdsScript::gInstance;
  // The game scene may bring a banner owner of its own; it is removed so that the one under test
  // is the sole owner reacting.
  if (leftover) eng::GetWorld().DestroyImmediate(leftover->GetObject());
  BannerOwner owner(30);
  game_->Step(2);
  EXPECT_TRUE(owner.admob->loads.empty()) << "nothing before AdMob is up";
  // Set by hand in place of the network's answer; the script notices it in the frames that follow.
  AdStatic::IsAdmobInitialized = true;
  game_->Step(2);
  ASSERT_EQ(owner.admob->loads, std::vector<bool>{false}) << "an ordinary banner first";

  owner.script->CheckAndShowBannerCollapse();
  game_->StepSeconds(10);
  // 10 s into an interval of 30, so this request must add no load.
  owner.script->CheckAndShowBannerCollapse();  // the end screen again, within the interval
  EXPECT_EQ(owner.admob->loads, (std::vector<bool>{false, true}));
  owner.admob->CloseExpanded();
  EXPECT_EQ(owner.admob->loads, (std::vector<bool>{false, true, false})) << "an ordinary banner replaces it";
  // Together with the 10 s above this makes 31 s since the first collapsible load, just past the
  // interval.
  game_->StepSeconds(21);
  owner.script->CheckAndShowBannerCollapse();
  EXPECT_EQ(owner.admob->loads, (std::vector<bool>{false, true, false, true}));
  EXPECT_TRUE(owner.max->loads.empty()) << "not a Russian-language device";
}

}  // namespace
