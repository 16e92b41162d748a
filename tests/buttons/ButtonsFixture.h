#pragma once
// The real game with every service faked, playing a level through the real tap path, with the
// booster and setting buttons at hand and the texts told to the player counted.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "doubles/FakeServices.h"
#include "monetization/SdkBridge.h"
#include "playerdata/PersistentData.h"
#include "tests/game/GameFixture.h"
#include "ui/buttons/UiButtonAddTube.h"
#include "ui/buttons/UiButtonUndo.h"
#include "ui/notification/EventNotification.h"
#include "ui/panels/UiController.h"
#include "ui/panels/UiIngame.h"
#include "ui/panels/UiMenu.h"

namespace testing_buttons {

class ButtonsTest : public testing_game::GameTest {
 protected:
  void TearDown() override {
    StopCounting();
    GameTest::TearDown();
    fakes_.reset();
  }

  // A new process on the kept data with every service faked, the ads following `ads`; the
  // player stored at `playingLevel` (and whatever `prepare` stores) taps Play on the menu.
  void StartPlaying(int playingLevel, const doubles::FakeAdUnitScript& ads = doubles::FakeAdUnitScript::Fills(),
                    const std::function<void()>& prepare = {}) {
    StopCounting();
    RestartProcess();
    fakes_.reset();
    fakes_.emplace(doubles::FakeServices::Install());
    fakes_->AdsFollow(ads);
    nController::PersistentData::Init();
    nController::PersistentData::PlayingLevel().Value(playingLevel);
    if (prepare) prepare();
    StartGame(true, width_, height_);
    eng::FrameRunner::Run(3);
    ASSERT_TRUE(game_->TapButton(nUI::UiMenu::gInstance->btnPlay));
    ASSERT_TRUE(WaitUntilPlaying());
    eng::FrameRunner::RunSeconds(1.5f);  // the level's tutorial check has passed
    told_.clear();
    listener_ = nUI::nNotification::EventNotification::Register([this](const std::string& text) { told_.push_back(text); });
  }
  // Steps until a rewarded ad has loaded; false when none came.
  bool WaitForRewardedAd() {
    return game_->RunUntil([] { return nController::SdkBridge::IsRewardAdsReady(); }, 60 * 30);
  }
  void StopCounting() {
    if (listener_) nUI::nNotification::EventNotification::Unregister(*listener_);
    listener_.reset();
  }
  int AdsNotAvailableTold() const {
    return int(std::count(told_.begin(), told_.end(), std::string(nUI::nNotification::EventNotification::kAdsNotAvailable)));
  }
  int RewardedRequests(const std::string& placement) const {
    const auto placements = fakes_->AdPlacements(platform::AdFormat::Rewarded);
    return int(std::count(placements.begin(), placements.end(), placement));
  }

  nUI::nButton::UiButtonAddTube& addTube() {
    return *nUI::UiIngame::gInstance->slotAddTube->GetComponentInChildren<nUI::nButton::UiButtonAddTube>();
  }
  nUI::nButton::UiButtonUndo& undo() {
    return *nUI::UiIngame::gInstance->slotUndo->GetComponentInChildren<nUI::nButton::UiButtonUndo>();
  }
  static std::string Label(const nUI::nButton::UiBoosterButton& button) { return button.art.stockText->Text(); }
  static bool AdBadgeShown(const nUI::nButton::UiBoosterButton& button) { return button.art.adsBadge->ActiveSelf(); }
  static bool StockBadgeShown(const nUI::nButton::UiBoosterButton& button) { return button.art.stockBadge->ActiveSelf(); }

  std::optional<doubles::FakeServices> fakes_;
  int width_ = 540, height_ = 960;  // the window of the next StartPlaying
  std::vector<std::string> told_;
  std::optional<nUI::nNotification::EventNotification::ListenerId> listener_;
};

}  // namespace testing_buttons
