// Rewarded ads in the shop and the unlock pop-up, through the fake ad networks: a granted ad
// unlocks the item and puts it in use, a missing or unfinished ad changes nothing and tells the
// player "ADS not available!" exactly once; the header's coin button pays CoinEarnAds.
#include <algorithm>
#include <string>
#include <vector>

#include "ShopFixture.h"
#include "levels/GameConfig.h"
#include "playerdata/items/ThemeConfig.h"
#include "playerdata/items/TubeConfig.h"
#include "ui/coins/CoinController.h"
#include "ui/skin/PopUpUnlockItem.h"

namespace shop_test {
namespace {

using doubles::FakeAdUnitScript;
using nDataConfig::nItemConfig::ThemeConfig;
using nDataConfig::nItemConfig::TubeConfig;
using nUI::nPanel::PopUpUnlockItem;
using platform::AdFormat;
using Strings = std::vector<std::string>;

const Strings kNoAd{"ADS not available!"};

// How the fake networks answer a rewarded request, and what the player should see.
struct AdCase {
  const char* what;
  FakeAdUnitScript script;
  bool granted;
};

const AdCase kAdCases[] = {
    {"granted", FakeAdUnitScript::Fills(), true},
    {"no ad ready", FakeAdUnitScript::NoFill(), false},
    {"closed before its reward", FakeAdUnitScript::Fills().WithoutReward(), false},
    {"failed to show", FakeAdUnitScript::FailsToShow(), false},
};

// Whether the networks have an ad to show at all (then the request reaches them).
bool AdLoads(const AdCase& c) { return c.script.load == FakeAdUnitScript::Load::Fills; }

class ShopAdsTest : public ShopTest {
 protected:
  // A new process with the networks answering as `c` says, a rewarded ad loaded when it can be.
  void StartWithAds(const AdCase& c, int playingLevel) {
    ASSERT_NO_FATAL_FAILURE(RestartOnMenu(playingLevel));
    fakes_->AdsFollow(c.script);
    if (AdLoads(c)) {
      ASSERT_NO_FATAL_FAILURE(WaitForRewardedAd());
    }
  }
  bool AskedFor(const std::string& placement) const {
    const Strings shown = fakes_->AdPlacements(AdFormat::Rewarded);
    return std::find(shown.begin(), shown.end(), placement) != shown.end();
  }
};

// tube_frost: a Reward tube of level 5.
TEST_F(ShopAdsTest, AClaimUnlocksTheItemAndPutsItInUseOnlyWhenTheAdPaysOut) {
  for (const AdCase& c : kAdCases) {
    ASSERT_NO_FATAL_FAILURE(StartWithAds(c, 5));
    PersistentData::IsUnlockItem().SetValue("tube_frost", false);
    PersistentData::UsingTubeId().Value("tube_classic");
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    UiBaseItem* frost = Cell(kTubes, "tube_frost");
    ASSERT_NE(frost, nullptr);
    ASSERT_TRUE(game_->TapButton(frost->btnAds)) << c.what;
    ASSERT_TRUE(game_->RunUntil([frost] { return !frost->AdPending(); }, 600)) << c.what << ": answered";
    game_->StepSeconds(1);
    EXPECT_EQ(PersistentData::IsUnlockItem().GetValue("tube_frost"), c.granted) << c.what;
    EXPECT_EQ(PersistentData::UsingTubeId().Value(), c.granted ? "tube_frost" : "tube_classic") << c.what;
    EXPECT_EQ(Visible(frost->groupTick), c.granted) << c.what;
    EXPECT_EQ(Visible(frost->groupBtnAds), !c.granted) << c.what << ": the claim stays for another try";
    EXPECT_EQ(TakeTold(), c.granted ? Strings{} : kNoAd) << c.what;
    EXPECT_EQ(AskedFor("reward_shop_collect_item_Tube"), AdLoads(c)) << c.what;
  }
}

TEST_F(ShopAdsTest, TheCoinButtonPaysTheAdsCoinsIntoTheCounter) {
  for (const AdCase& c : kAdCases) {
    ASSERT_NO_FATAL_FAILURE(StartWithAds(c, 3));
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    const int before = PersistentData::Coin().Value();
    ASSERT_TRUE(game_->TapButton(shop().btnCoinAds)) << c.what;
    game_->StepSeconds(3);
    auto* coins = nUI::nButtonCoin::CoinController::gInstance;
    ASSERT_TRUE(game_->RunUntil([coins] { return !coins->IsAnimating(); }, 600)) << c.what;
    const int expected = before + (c.granted ? nDataConfig::GameConfig::CoinEarnAds : 0);
    EXPECT_EQ(PersistentData::Coin().Value(), expected) << c.what;
    EXPECT_EQ(coins->txtCoinAmount->Text(), std::to_string(expected)) << c.what << ": the coins flew in";
    EXPECT_EQ(TakeTold(), c.granted ? Strings{} : kNoAd) << c.what;
    EXPECT_EQ(AskedFor("reward_getcoin_shopskin"), AdLoads(c)) << c.what;
  }
}

TEST_F(ShopAdsTest, TheUnlockPopUpsClaimAsksForTheDoubleCoinsPlacementAndClosesOnlyWhenPaid) {
  for (const AdCase& c : kAdCases) {
    ASSERT_NO_FATAL_FAILURE(StartWithAds(c, 20));
    PersistentData::IsUnlockItem().SetValue("theme_forest", false);
    PersistentData::UsingThemeId().Value("theme_classic");
    auto* popup = PopUpUnlockItem::gInstance;
    int closes = 0;
    popup->onClose = [&closes] { ++closes; };
    popup->SetItem(ThemeConfig::Get("theme_forest"));
    popup->SShow();
    game_->StepSeconds(0.5f);
    ASSERT_TRUE(game_->TapButton(popup->btnClaimAds)) << c.what;
    ASSERT_TRUE(game_->RunUntil([popup] { return !popup->ClaimPending(); }, 600)) << c.what;
    game_->StepSeconds(1);
    EXPECT_EQ(PersistentData::IsUnlockItem().GetValue("theme_forest"), c.granted) << c.what;
    EXPECT_EQ(PersistentData::UsingThemeId().Value(), c.granted ? "theme_forest" : "theme_classic") << c.what;
    EXPECT_EQ(popup->IsShow, !c.granted) << c.what;
    EXPECT_EQ(closes, c.granted ? 1 : 0) << c.what;
    EXPECT_EQ(TakeTold(), c.granted ? Strings{} : kNoAd) << c.what;
    EXPECT_EQ(AskedFor("reward_x2Coin"), AdLoads(c)) << c.what;
    if (!c.granted) {
      ASSERT_TRUE(game_->TapButton(popup->btnContinue)) << c.what;
      EXPECT_FALSE(popup->IsShow) << c.what;
      EXPECT_EQ(closes, 1) << c.what << ": Continue closes it";
    }
    popup->HHide();
    EXPECT_EQ(closes, 1) << c.what << ": once per showing";
  }
}

}  // namespace
}  // namespace shop_test
