// The skins shipped with the game: every catalogue complete and well formed, every picture it
// names drawn and loadable, and the ball colours of every skin clearly apart.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "levels/Initialization.h"
#include "levels/format/BoardLimits.h"
#include "playerdata/PersistentData.h"
#include "playerdata/SkinManager.h"
#include "playerdata/items/BallConfig.h"
#include "playerdata/items/LidConfig.h"
#include "playerdata/items/ThemeConfig.h"
#include "playerdata/items/TubeConfig.h"
#include "tests/skins/ColourDifference.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace nDataConfig::nItemConfig;
using nDataConfig::eUnlockType;
using skins_test::DeltaE2000;

// Every colour id a level record may hold has a picture in every ball skin.
constexpr int kColourIds = nDataConfig::kBoardLimits.maxColourId;
constexpr double kMinColourDistance = 15;  // CIEDE2000 between any two colours of one skin

// Reads the real asset folder, not a temporary one. The catalogues are loaded once for the suite
// and shared by its tests, which only read them, apart from the start-up test that runs the game's
// own initialization.
class ShippedSkinsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    eng::Paths::SetAssetDir({});
    // Pictures are cached, so any that earlier suites loaded from their own folders have to go
    // before the shipped ones are checked.
    ItemPicture::ClearCache();
    eng::LogCapture log;
    BallConfig::Load();
    ThemeConfig::Load();
    TubeConfig::Load();
    LidConfig::Load();
    // The capture ends with this function, so the count is stored for the first test to check.
    loadWarnings = log.CountLevel(eng::LogLevel::Warning) + log.CountLevel(eng::LogLevel::Error);
  }
  static inline size_t loadWarnings = 0;

  // Works for each config kind through its static GetAll and kKindName. The ASSERT on the size
  // protects the calls to front; when it fails, only this helper returns and the caller goes on
  // with the next catalogue.
  template <class T>
  static void ExpectWellFormedCatalogue(size_t atLeast, const std::string& firstId) {
    const auto& all = T::GetAll();
    SCOPED_TRACE(T::kKindName);
    ASSERT_GE(all.size(), atLeast);
    EXPECT_EQ(all.front()->itemId, firstId);
    EXPECT_EQ(all.front()->unlockType, eUnlockType::Free);
    EXPECT_EQ(all.front()->levelUnlock, 0);
    std::set<std::string> ids;
    std::set<eUnlockType> unlockTypes;
    // Starts below 0 so that a first item at level 0 passes the strict comparison. Coin items are
    // left out of the order: levels 0, 5, a coin item at 3, then 9 pass, while 0, 5, 5 fail.
    int lastPrizeLevel = -1;
    for (const auto& item : all) {
      EXPECT_TRUE(ids.insert(item->itemId).second) << "duplicate " << item->itemId;
      unlockTypes.insert(item->unlockType);
      EXPECT_LE(item->levelUnlock, 200) << item->itemId;
      if (item->unlockType == eUnlockType::Coin) {
        EXPECT_GT(item->coinPrice, 0) << item->itemId;
      } else {
        // The unlock-progress bar offers the first record at or above the player's level, so
        // level-reached items must come in rising order.
        EXPECT_GT(item->levelUnlock, lastPrizeLevel) << item->itemId;
        lastPrizeLevel = item->levelUnlock;
      }
      EXPECT_NE(item->previewImg.Get(), nullptr) << item->itemId;
    }
    // A set holds each type once, so a size of 3 means that all three occur.
    EXPECT_EQ(unlockTypes.size(), 3u) << "Reward, Coin and Free items";
  }
};

TEST_F(ShippedSkinsTest, EveryCatalogueLoadsWholeWithAMixOfItemsAndTheClassicSkinFirst) {
  EXPECT_EQ(loadWarnings, 0u);
  ExpectWellFormedCatalogue<BallConfig>(8, "ball_classic");
  ExpectWellFormedCatalogue<TubeConfig>(6, "tube_classic");
  ExpectWellFormedCatalogue<LidConfig>(6, "lid_cork");
  ExpectWellFormedCatalogue<ThemeConfig>(8, "theme_classic");
}

TEST_F(ShippedSkinsTest, EveryBallSkinHasFourteenClearlyDifferentColoursWithPicturesAndACover) {
  for (const auto& skin : BallConfig::GetAll()) {
    SCOPED_TRACE(skin->itemId);
    // One entry more than there are colours, because index 0 is unused. These are ASSERTs since
    // the loops below index both tables up to kColourIds.
    ASSERT_EQ(skin->ballByIds.size(), size_t(kColourIds + 1));
    ASSERT_EQ(skin->colorByIds.size(), size_t(kColourIds + 1));
    EXPECT_TRUE(skin->ballByIds[0].Empty());
    for (int i = 1; i <= kColourIds; ++i) {
      const eng::PicturePtr picture = skin->GetBallPicture(i);
      ASSERT_NE(picture, nullptr) << "colour " << i;
      EXPECT_EQ(picture->source.w, picture->source.h);
      EXPECT_NEAR(picture->WorldSize().x, 1.1f, 0.01f);
      // Starting at i + 1 compares each pair once and never a colour with itself; 14 colours make
      // 91 pairs.
      for (int j = i + 1; j <= kColourIds; ++j)
        EXPECT_GE(DeltaE2000(skin->colorByIds[size_t(i)], skin->colorByIds[size_t(j)]), kMinColourDistance)
            << "colours " << i << " and " << j;
    }
    EXPECT_NE(skin->coverImg.Get(), nullptr);
  }
}

TEST_F(ShippedSkinsTest, TubePicturesStretchByTheirMiddleBandAndStandOnTheirBottom) {
  for (const auto& tube : TubeConfig::GetAll()) {
    SCOPED_TRACE(tube->itemId);
    const eng::PicturePtr picture = tube->tubeImg.Get();
    ASSERT_NE(picture, nullptr);
    // The pivot at the bottom centre makes the tube grow upwards from where it stands when its
    // height changes.
    EXPECT_EQ(picture->pivot, eng::Vec2(0.5f, 0));
    EXPECT_NEAR(picture->WorldSize().x, tube->tubeWidth, 0.01f);
    // The top and bottom bands keep their height when the picture is stretched. Dividing by
    // pixelsPerUnit turns them into world units, comparable with PictureHeight; the next check
    // stays in pixels and requires some middle band to be left.
    const float bands = (picture->border.bottom + picture->border.top) / picture->pixelsPerUnit;
    EXPECT_LT(picture->border.bottom + picture->border.top, picture->source.h);
    // The smallest tube (one ball) still fits the fixed bands.
    EXPECT_LE(bands, tube->PictureHeight(1) + 1e-3f);
    EXPECT_NE(tube->drawMode, eng::SpriteDrawMode::Simple);
    if (tube->drawMode == eng::SpriteDrawMode::Tiled) {
      // One repeat per ball, so its marks line up with the balls at every capacity.
      const float middle = (picture->source.h - picture->border.bottom - picture->border.top) / picture->pixelsPerUnit;
      EXPECT_NEAR(middle, 1.2f, 0.01f);
      // What remains above the fixed bands must be a whole number of repeats. A height of 5.9 with
      // bands of 1.1 leaves 4.8, which is four repeats of 1.2.
      EXPECT_NEAR(std::fmod(tube->PictureHeight(4) - bands, 1.2f), 0.0f, 0.02f);
    }
  }
}

TEST_F(ShippedSkinsTest, LidsAndThemesHaveTheirPictures) {
  for (const auto& lid : LidConfig::GetAll()) EXPECT_NE(lid->lidImg.Get(), nullptr) << lid->itemId;
  // Collects the image types in use, so the checks after the loop can require at least one tiled
  // and one sliced theme.
  std::set<eng::ImageType> types;
  for (const auto& theme : ThemeConfig::GetAll()) {
    SCOPED_TRACE(theme->itemId);
    const eng::PicturePtr picture = theme->themeImg.Get();
    ASSERT_NE(picture, nullptr);
    types.insert(theme->imageType);
    if (theme->imageType == eng::ImageType::Simple) {
      // A picture 540 wide must be at least 918 high, so 540 x 960 passes.
      EXPECT_GE(picture->source.h, picture->source.w * 1.7f);  // a portrait screen
    }
    if (theme->imageType == eng::ImageType::Sliced) {
      // Without a border there would be no fixed edges, and slicing would stretch the whole
      // picture.
      EXPECT_FALSE(picture->border.IsZero());
    }
  }
  EXPECT_TRUE(types.contains(eng::ImageType::Tiled));
  EXPECT_TRUE(types.contains(eng::ImageType::Sliced));
}

TEST_F(ShippedSkinsTest, StartUpLoadsTheCataloguesBeforeThePlayerDataAndAppliesTheClassicSkins) {
  const test::TempFolder folder("tubesort-skins-start");
  // Opened before Run, so that start-up finds no stored selection and has to choose the default
  // skins. The folder object is declared first and therefore outlives the open settings.
  eng::Settings::Open(folder.Path());  // a new player
  // The flag is static and may still be set by an earlier test in the same process.
  nController::Initialization::init = false;
  nController::Initialization::Run();
  using nController::SkinManager;
  ASSERT_NE(SkinManager::UsingBallConfig, nullptr);
  EXPECT_EQ(SkinManager::UsingBallConfig->itemId, "ball_classic");
  EXPECT_EQ(SkinManager::UsingTubeConfig->itemId, "tube_classic");
  EXPECT_EQ(SkinManager::UsingThemeConfig->itemId, "theme_classic");
  EXPECT_EQ(SkinManager::UsingLidConfig->itemId, "lid_cork");
  EXPECT_TRUE(nController::PersistentData::IsUnlockItem().GetValue("ball_classic"));
  // The skin manager follows later selections.
  nController::PersistentData::SetUseItem(BallConfig::Get("ball_symbols").get());
  // Run is not called again, so the change must reach the skin manager through SetUseItem itself.
  EXPECT_EQ(SkinManager::UsingBallConfig->itemId, "ball_symbols");
  eng::Settings::Close();
}

}  // namespace
