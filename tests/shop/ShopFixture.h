#pragma once
// The real game with every outside service faked, a returning player on the menu, and the
// shop reached through the menu's shop button: cells, tabs and buttons are read and tapped the
// way a player would.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "doubles/FakeServices.h"
#include "engine/present/ui/UIRect.h"
#include "monetization/SdkBridge.h"
#include "playerdata/PersistentData.h"
#include "tests/game/GameFixture.h"
#include "ui/notification/EventNotification.h"
#include "ui/panels/UiController.h"
#include "ui/panels/UiMenu.h"
#include "ui/skin/UiBaseItem.h"
#include "ui/skin/UiSkin.h"

namespace shop_test {

using nController::PersistentData;
using nUI::nUIState;
using nUI::UiController;
using nUI::nItem::UiBaseItem;
using nUI::nPanel::UiSkin;

enum Tab { kTubes = 0, kThemes = 1, kBalls = 2, kLids = 3 };

inline bool Visible(const eng::Object* object) { return object && object->ActiveInHierarchy(); }
inline UiSkin& shop() { return *UiSkin::gInstance; }

class ShopTest : public testing_game::GameTest {
 protected:
  void TearDown() override {
    nUI::nNotification::EventNotification::Unregister(toldId_);
    GameTest::TearDown();
    fakes_.reset();
  }

  // A returning player at `playingLevel` (zero-based) with `coins`, on the menu. (A player who
  // has won nothing starts in level 1: the menu is reached as a player of level 2, then the
  // level is set.)
  void StartOnMenu(int playingLevel, int coins = 100, int width = 540, int height = 960) {
    nUI::nNotification::EventNotification::Unregister(toldId_);
    told_.clear();
    fakes_.reset();
    fakes_.emplace(doubles::FakeServices::Install());
    PersistentData::Init();
    PersistentData::PlayingLevel().Value(std::max(playingLevel, 1));
    PersistentData::Coin().Value(coins);
    StartGame(true, width, height);
    ASSERT_TRUE(game_->RunUntil([] { return Shows(nUIState::Menu, nUI::UiMenu::gInstance); }, 600));
    PersistentData::PlayingLevel().Value(playingLevel);
    toldId_ = nUI::nNotification::EventNotification::Register([this](const std::string& text) { told_.push_back(text); });
  }

  static bool Shows(nUIState state, const lib::tarn::UI::BaseUI::PanelUI* panel) {
    return UiController::gInstance->currentState == state && panel && panel->TakesTaps();
  }

  // From the menu, through its shop button, until the shop takes taps and has settled.
  void OpenShop() {
    ASSERT_TRUE(game_->TapButton(nUI::UiMenu::gInstance->btnSkin));
    ASSERT_TRUE(game_->RunUntil([] { return Shows(nUIState::Skin, UiSkin::gInstance); }, 600));
    game_->StepSeconds(0.5f);
  }
  void BackToMenu() {
    ASSERT_TRUE(game_->TapButton(shop().btnBack));
    ASSERT_TRUE(game_->RunUntil([] { return Shows(nUIState::Menu, nUI::UiMenu::gInstance); }, 600));
  }
  // Leaves the shop and comes back: every cell reads the store again.
  void ReopenShop() {
    BackToMenu();
    OpenShop();
  }
  void ShowTab(int tab) {
    ASSERT_TRUE(game_->TapButton(shop().tabButtons[size_t(tab)]));
    game_->StepSeconds(0.4f);
  }

  // The cell of an item on a tab; nullptr when the tab has none.
  static UiBaseItem* Cell(int tab, const std::string& itemId) {
    eng::Object* grid = shop().Content(tab);
    for (size_t i = 0; grid && i < grid->ChildCount(); ++i)
      if (auto* cell = grid->Child(i)->GetComponent<UiBaseItem>(); cell && cell->linkConfig && cell->linkConfig->itemId == itemId)
        return cell;
    return nullptr;
  }

  // What the player was told, and forgets it.
  std::vector<std::string> TakeTold() { return std::exchange(told_, {}); }

  // Waits for the fake networks to have a rewarded ad ready.
  void WaitForRewardedAd() {
    ASSERT_TRUE(game_->RunUntil([] { return nController::SdkBridge::IsRewardAdsReady(); }, 60 * 30))
        << "a rewarded ad has loaded";
  }

  // A new process on the kept data (what the player owns stays), then StartOnMenu.
  void RestartOnMenu(int playingLevel, int coins = 100) {
    RestartProcess();
    StartOnMenu(playingLevel, coins);
  }

  // The unlock reports sent for an item.
  int UnlockReports(const std::string& itemId) const {
    int count = 0;
    for (const auto& event : fakes_->analytics->Named("unlock_item")) count += event.Parameter("item_id") == itemId;
    return count;
  }

  std::optional<doubles::FakeServices> fakes_;
  std::vector<std::string> told_;
  nUI::nNotification::EventNotification::ListenerId toldId_ = 0;
};

}  // namespace shop_test
