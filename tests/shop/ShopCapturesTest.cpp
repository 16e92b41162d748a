// Pictures of the shop on each of its tabs and of the unlock pop-up, in English and Japanese,
// portrait and landscape, written under the test data's "shop" folder for a look. The player
// has a few items of each kind in every state: in use, owned, locked by level, to claim by ad
// and to buy.
#include <string>

#include "ShopFixture.h"
#include "engine/present/ui/UIFonts.h"
#include "playerdata/items/ThemeConfig.h"
#include "services/localization/LocalizationController.h"
#include "tests/support/CaptureFolder.h"
#include "ui/skin/PopUpUnlockItem.h"

namespace shop_test {
namespace {

using nLocalization::LocalizationController;

struct Shape {
  const char* language;
  int width, height;
};

class ShopCapturesTest : public ShopTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void TearDown() override {
    ShopTest::TearDown();
    LocalizationController::Reset();
    eng::UIFonts::SetCjkStyle(eng::CjkStyle::Japanese);
  }
  std::string Name(const std::string& what) const {
    const Shape& shape = GetParam();
    return what + "-" + shape.language + "-" + std::to_string(shape.width) + "x" + std::to_string(shape.height) + ".png";
  }
};

TEST_P(ShopCapturesTest, EveryTabAndTheUnlockPopUp) {
  const Shape& shape = GetParam();
  StartOnMenu(12, 650, shape.width, shape.height);
  PersistentData::IsUnlockItem().SetValue("tube_lab", true);
  PersistentData::IsUnlockItem().SetValue("theme_ocean", true);
  PersistentData::UsingThemeId().Value("theme_ocean");
  LocalizationController::SelectLanguage(shape.language);
  game_->Step(5);
  const auto dir = test::CaptureFolder("shop");
  EXPECT_TRUE(game_->Capture(dir / Name("menu")));
  OpenShop();
  const char* tabs[] = {"shop-tubes", "shop-themes", "shop-balls", "shop-lids"};
  for (int tab = kTubes; tab <= kLids; ++tab) {
    if (tab != kTubes) ShowTab(tab);
    EXPECT_TRUE(game_->Capture(dir / Name(tabs[tab])));
  }
  auto* popup = nUI::nPanel::PopUpUnlockItem::gInstance;
  ASSERT_NE(popup, nullptr);
  popup->SetItem(nDataConfig::nItemConfig::ThemeConfig::Get("theme_forest"));
  popup->SShow();
  game_->StepSeconds(0.6f);
  EXPECT_TRUE(game_->Capture(dir / Name("unlock-popup")));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShopCapturesTest,
                         ::testing::Values(Shape{"English", 540, 960}, Shape{"English", 960, 540},
                                           Shape{"Japanese", 540, 960}, Shape{"Japanese", 960, 540},
                                           Shape{"English", 360, 640}, Shape{"Japanese", 1440, 2560}),
                         [](const auto& info) {
                           return std::string(info.param.language) + "_" + std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace shop_test
