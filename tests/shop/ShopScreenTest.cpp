// The shop as a screen: the slides between its tabs, what choosing an item does to the board
// of a level left for the menu, the unlock pop-up's buttons by unlock type, and autoplay
// passing the shop and the pop-up by.
#include <string>
#include <vector>

#include "ShopFixture.h"
#include "app/game/Autoplay.h"
#include "engine/present/SpriteRenderer.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIText.h"
#include "gameplay/Ball.h"
#include "gameplay/Tube.h"
#include "gameplay/TubeContainer.h"
#include "gameplay/grid/TubeGrid.h"
#include "playerdata/items/BallConfig.h"
#include "playerdata/items/LidConfig.h"
#include "playerdata/items/ThemeConfig.h"
#include "playerdata/items/TubeConfig.h"
#include "services/localization/LocalizedLabel.h"
#include "ui/panels/UiIngame.h"
#include "ui/skin/PopUpUnlockItem.h"

namespace shop_test {
namespace {

using namespace nDataConfig::nItemConfig;
using nUI::nPanel::PopUpUnlockItem;

using ShopScreenTest = ShopTest;

// Horizontal offset of a tab's page from its resting place: 0 when it has arrived, negative to the
// left, positive to the right.
float PageX(int tab) {
  eng::Object* page = shop().tabManager->contents[size_t(tab)];
  return eng::RequireRect(*page).AnchoredPosition().x;
}
// True only while the page and all its parents are active, so a page of a closed shop does not
// count as shown.
bool PageShown(int tab) { return Visible(shop().tabManager->contents[size_t(tab)]); }
std::string Title() { return shop().txtTitle->text->Text(); }

// The cases form one chain, each starting on the tab where the one before ended, so their order
// matters. Tapping a tab starts the slide; the checks look once during it and once after it.
TEST_F(ShopScreenTest, TabsSlideTheOldPageOutAndTheNewOneInTowardsTheHigherTab) {
  ASSERT_NO_FATAL_FAILURE(StartOnMenu(3));
  ASSERT_NO_FATAL_FAILURE(OpenShop());
  EXPECT_EQ(Title(), "Tubes");
  struct Case {
    int to;
    float oldGoesTo, newComesFrom;  // the sign of the side
    const char* title;
  } cases[] = {
      {kLids, -1, +1, "Lids"},      // to a higher tab: out to the left, in from the right
      {kTubes, +1, -1, "Tubes"},    // back: the other way round
      {kThemes, -1, +1, "Themes"},
      {kBalls, -1, +1, "Balls"},
      {kThemes, +1, -1, "Themes"},
  };
  // The shop opens on the tubes, so the first slide leaves from there.
  int from = kTubes;
  for (const Case& c : cases) {
    const std::string which = std::to_string(from) + " to " + std::to_string(c.to);
    ASSERT_TRUE(game_->TapButton(shop().tabButtons[size_t(c.to)])) << which;
    // A moment into the 0.2 s slide both pages are on their way.
    ASSERT_TRUE(shop().tabManager->IsSliding()) << which;
    // Both pages have to stay active during the slide, or one side of the board would be empty
    // while the other moves.
    EXPECT_TRUE(PageShown(from) && PageShown(c.to)) << which;
    // Multiplying by the expected sign lets one check serve both directions: an old page at -300
    // with oldGoesTo -1 gives 300, which passes, while +300 gives -300 and fails. A page still at
    // 0 fails too, so it must already have moved.
    EXPECT_GT(PageX(from) * c.oldGoesTo, 0) << which << ": the old page leaves on its side";
    // The sign check alone would accept any distance; this bound also rules out a page that jumped
    // far away.
    EXPECT_LT(std::abs(PageX(from)), 2000) << which;
    EXPECT_GT(PageX(c.to) * c.newComesFrom, 0) << which << ": the new page comes from the other";
    EXPECT_LT(std::abs(PageX(c.to)), 2000) << which;
    EXPECT_EQ(Title(), c.title) << which;
    // Longer than the 0.2 s slide, so the new page has to be at rest exactly at 0 and the old one
    // hidden.
    game_->StepSeconds(0.25f);
    EXPECT_FALSE(shop().tabManager->IsSliding()) << which;
    EXPECT_FALSE(PageShown(from)) << which << ": hidden when it arrived";
    EXPECT_EQ(PageX(c.to), 0) << which;
    for (int tab = kTubes; tab <= kLids; ++tab)
      EXPECT_EQ(PageShown(tab), tab == c.to) << which << ", tab " << tab;
    EXPECT_EQ(shop().tabManager->currentTabIndex, c.to);
    // The tab just reached is the old page of the next case.
    from = c.to;
  }
  // The tab shown already: nothing moves.
  ASSERT_TRUE(game_->TapButton(shop().tabButtons[kThemes]));
  // The last case ended on the themes, so this tap asks for the tab already shown and must not
  // start a slide.
  EXPECT_FALSE(shop().tabManager->IsSliding());
  // Left on the themes, the shop opens again on the tubes.
  ASSERT_NO_FATAL_FAILURE(ReopenShop());
  EXPECT_EQ(Title(), "Tubes");
  EXPECT_TRUE(PageShown(kTubes));
  EXPECT_FALSE(PageShown(kThemes));
  EXPECT_EQ(PageX(kTubes), 0);
}

// Starts a level, goes home without finishing it, changes three skins in the shop and returns
// through Continue. The board is then compared with the config records of the chosen items, so the
// pictures must follow the choice even though the level began with the old ones.
TEST_F(ShopScreenTest, ChoosingSkinsInTheShopChangesTheBoardOfTheLevelLeftForTheMenu) {
  ASSERT_NO_FATAL_FAILURE(StartOnMenu(3, 2000));
  ASSERT_TRUE(game_->TapButton(nUI::UiMenu::gInstance->btnPlay));
  ASSERT_TRUE(WaitUntilPlaying());
  game_->StepSeconds(1.5f);
  ASSERT_TRUE(game_->TapButton(nUI::UiIngame::gInstance->btnHome));
  ASSERT_TRUE(game_->RunUntil([] { return Shows(nUIState::Menu, nUI::UiMenu::gInstance); }, 600));
  ASSERT_NO_FATAL_FAILURE(OpenShop());
  // Buying also puts the item in use, so no second tap on its picture is needed.
  ASSERT_TRUE(game_->TapButton(Cell(kTubes, "tube_crystal")->btnCoin));  // 900 coins, 1.55 wide
  ASSERT_NO_FATAL_FAILURE(ShowTab(kBalls));
  // The player's level 3 is past this item's level 2, so showing the tab has already granted it.
  // Granting does not put it in use; the tap on its picture does.
  ASSERT_TRUE(game_->TapButton(&Cell(kBalls, "ball_symbols")->imgPreview->GetObject()));  // free from level 2
  ASSERT_NO_FATAL_FAILURE(ShowTab(kLids));
  ASSERT_TRUE(game_->TapButton(Cell(kLids, "lid_silver")->btnCoin));
  // The tube's 900 and the lid's 250 leave 850. The balls are free and must take nothing.
  EXPECT_EQ(PersistentData::Coin().Value(), 2000 - 900 - 250);
  ASSERT_NO_FATAL_FAILURE(BackToMenu());

  ASSERT_TRUE(game_->TapButton(nUI::UiMenu::gInstance->btnContinue));
  ASSERT_TRUE(WaitUntilPlaying());
  game_->StepSeconds(1);
  const auto tube = TubeConfig::Get("tube_crystal");
  const auto lid = LidConfig::Get("lid_silver");
  const auto balls = BallConfig::Get("ball_symbols");
  int tubes = 0, ballsSeen = 0;
  for (nGameplay::Tube* t : scene_.container->AllTubes) {
    // The container's list can also hold tubes that are not active on this board; they are left
    // out of the checks and the count.
    if (!t->GetObject().ActiveInHierarchy()) continue;
    ++tubes;
    EXPECT_EQ(t->tubeRenderer->GetPicture(), tube->tubeImg.Get()) << "tube " << t->TubeId;
    EXPECT_FLOAT_EQ(t->tubeRenderer->Size().x, tube->tubeWidth);
    EXPECT_EQ(t->lidRenderer2->GetPicture(), lid->lidImg.Get());
    for (nGameplay::Ball* ball : t->balls) {
      ++ballsSeen;
      // The ball's picture is drawn by a child object named "Picture", not by the ball object
      // itself.
      const auto* picture = ball->GetObject().FindChild("Picture")->GetComponent<eng::SpriteRenderer>();
      EXPECT_EQ(picture->GetPicture(), balls->GetBallPicture(ball->BallId)) << "a ball of colour " << ball->BallId;
    }
  }
  // Without these two counts the loops above would pass on an empty board, having compared
  // nothing.
  EXPECT_GT(tubes, 0);
  EXPECT_GT(ballsSeen, 0);
  EXPECT_FLOAT_EQ(nGrid::TubeGrid::gInstance->spacing, nGrid::TubeGrid::SpacingFor(tube->tubeWidth))
      << "the columns make room for the wider tube";
}

// Looks up an item's record by tab and returns it as the common base type, so one table can hold
// items of every kind. Any tab other than the first three is looked up among the lids.
std::shared_ptr<const BaseItemConfig> RecordOf(int tab, const std::string& id) {
  switch (tab) {
    case kTubes: return TubeConfig::Get(id);
    case kThemes: return ThemeConfig::Get(id);
    case kBalls: return BallConfig::Get(id);
    default: return LidConfig::Get(id);
  }
}

// Shows one item from each tab in the same pop-up, which is filled again with SetItem before each
// showing. The Reward rows expect the claim button and no ownership. The Free rows expect the use
// button and ownership as soon as the pop-up shows, before any button is tapped.
TEST_F(ShopScreenTest, TheUnlockPopUpOffersTheClaimForARewardItemAndUseForAFreeOneItOwnsAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartOnMenu(40));
  struct Case {
    int tab;
    const char* item;
    const char* key;
    const char* title;
    bool claim, use, ownedOnShow;
    float pictureSide;
  } cases[] = {
      {kTubes, "tube_gold", "UnlockItem.Newtube", "New tube!", true, false, false, 200},         // Reward
      {kThemes, "theme_night", "UnlockItem.Newtheme", "New theme!", false, true, true, 260},     // Free, larger
      {kBalls, "ball_neon", "UnlockItem.Newball", "New balls!", true, false, false, 200},        // Reward
      {kLids, "lid_wood", "UnlockItem.Newlid", "New lid!", false, true, true, 200},              // Free
  };
  auto* popup = PopUpUnlockItem::gInstance;
  ASSERT_NE(popup, nullptr);
  for (const Case& c : cases) {
    popup->SetItem(RecordOf(c.tab, c.item));
    popup->SShow();
    game_->StepSeconds(0.5f);
    EXPECT_EQ(popup->txtNew->LocalizationKey, c.key) << c.item;
    EXPECT_EQ(popup->txtNew->text->Text(), c.title) << c.item;
    EXPECT_EQ(Visible(popup->btnClaimAds), c.claim) << c.item;
    EXPECT_EQ(Visible(popup->btnUse), c.use) << c.item;
    EXPECT_TRUE(Visible(popup->btnContinue)) << c.item;
    EXPECT_EQ(PersistentData::IsUnlockItem().GetValue(c.item), c.ownedOnShow) << c.item;
    EXPECT_EQ(eng::RequireRect(popup->imgItem->GetObject()).Size().x, c.pictureSide) << c.item;
    // Free items are taken into use, Reward items are left with Continue; either button must close
    // the pop-up. What each choice stored is checked after the loop.
    ASSERT_TRUE(game_->TapButton(c.use ? popup->btnUse : popup->btnContinue)) << c.item;
    EXPECT_FALSE(popup->IsShow) << c.item;
    game_->StepSeconds(0.5f);
  }
  EXPECT_EQ(PersistentData::UsingThemeId().Value(), "theme_night") << "USE put the free theme in use";
  EXPECT_EQ(PersistentData::UsingLidId().Value(), "lid_wood");
  EXPECT_EQ(PersistentData::UsingTubeId().Value(), "tube_classic") << "Continue changed nothing";
  EXPECT_FALSE(PersistentData::IsUnlockItem().GetValue("tube_gold"));
  // Reports can arrive some time after the unlock. The lid is the last free item shown, so the
  // wait is for its report before the recorded events are read.
  ASSERT_TRUE(game_->RunUntil([this] { return UnlockReports("lid_wood") > 0; }, 600));
  // Only theme_night's events are held to in_process "_yes"; any other item passes through the
  // first half of the condition.
  for (const auto& event : fakes_->analytics->Named("unlock_item"))
    EXPECT_TRUE(event.Parameter("item_id") != "theme_night" || event.Parameter("in_process") == "_yes")
        << "the pop-up's unlock is reported as part of the win's rewards";
  EXPECT_EQ(UnlockReports("theme_night"), 1);
}

// Autoplay is added while the shop is open with the pop-up showing over it, so it has to get past
// both before it can play. It is asked for one level, and its last report line must count one win
// and no failure.
TEST_F(ShopScreenTest, AutoplayPassesTheUnlockPopUpAndTheShopByAndPlaysOn) {
  ASSERT_NO_FATAL_FAILURE(StartOnMenu(3));
  ASSERT_NO_FATAL_FAILURE(OpenShop());
  auto* popup = PopUpUnlockItem::gInstance;
  popup->SetItem(TubeConfig::Get("tube_gold"));
  popup->SShow();
  std::vector<std::string> lines;
  auto& autoplay = eng::GetWorld().CreateObject("Autoplay").AddComponent<game::Autoplay>();
  autoplay.levels = 1;
  autoplay.report = [&lines](const std::string& line) { lines.push_back(line); };
  ASSERT_TRUE(game_->RunUntil([&] { return autoplay.Finished(); }, 60 * 120));
  EXPECT_EQ(lines.back(), "autoplay: 1 won, 0 failed");
  EXPECT_FALSE(popup->IsShow);
  EXPECT_FALSE(PersistentData::IsUnlockItem().GetValue("tube_gold")) << "passed by, not claimed";
}

}  // namespace
}  // namespace shop_test
