#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/skins/SkinsFixture.h"

namespace {

using namespace nDataConfig::nItemConfig;
using nDataConfig::eUnlockType;
using skins_test::BaseFields;

class CatalogueTest : public skins_test::TempAssets {
 protected:
  static std::string Tube(const std::string& id, const std::string& extra = "\"tubeImg\": \"t/x\"") {
    return "{" + BaseFields(id) + ", " + extra + "}";
  }
  static std::string Ball(const std::string& id, const std::string& pictures, const std::string& colors) {
    return "{" + BaseFields(id) + ", \"ballByIds\": " + pictures + ", \"colorByIds\": " + colors +
           ", \"coverImg\": \"b/cover\"}";
  }
  static std::vector<std::string> Ids(const std::vector<std::shared_ptr<const TubeConfig>>& records) {
    std::vector<std::string> ids;
    for (const auto& r : records) ids.push_back(r->itemId);
    return ids;
  }
};

TEST_F(CatalogueTest, LoadsRecordsInFileOrderWithTheirFieldsAndDefaults) {
  WriteCatalogue(TubeConfig::kResourcePath,
                 "{" + BaseFields("tube_a", "Free", 0, 0) + ", \"tubeImg\": \"t/a\"}," +
                 "{" + BaseFields("tube_b", "Coin", 4, 300) +
                 ", \"tubeImg\": \"t/b\", \"drawMode\": \"Tiled\", \"tubeWidth\": 1.3, \"tubeCreative\": true}," +
                 "{" + BaseFields("tube_c", "Reward", 12, 0) + ", \"tubeImg\": \"t/c\", \"unlockType\": 1}");
  TubeConfig::Load();

  ASSERT_EQ(Ids(TubeConfig::GetAll()), (std::vector<std::string>{"tube_a", "tube_b", "tube_c"}));
  const auto a = TubeConfig::Get("tube_a");
  EXPECT_EQ(a->drawMode, eng::SpriteDrawMode::Sliced);  // defaults when absent
  EXPECT_FLOAT_EQ(a->tubeWidth, 1.47f);
  EXPECT_FALSE(a->tubeCreative);
  EXPECT_FLOAT_EQ(a->PictureHeight(4), 5.3f);
  EXPECT_EQ(a->previewImg.Path(), "p/tube_a");
  const auto b = TubeConfig::Get("tube_b");
  EXPECT_EQ(b->unlockType, eUnlockType::Coin);
  EXPECT_EQ(b->levelUnlock, 4);
  EXPECT_EQ(b->coinPrice, 300);
  EXPECT_EQ(b->tubeImg.Path(), "t/b");
  EXPECT_EQ(b->drawMode, eng::SpriteDrawMode::Tiled);
  EXPECT_FLOAT_EQ(b->tubeWidth, 1.3f);
  EXPECT_TRUE(b->tubeCreative);
  EXPECT_FLOAT_EQ(b->PictureHeight(4), 5.9f);
  EXPECT_EQ(TubeConfig::Get("tube_c")->unlockType, eUnlockType::Coin);  // the number form, as in the file
}

TEST_F(CatalogueTest, GetAnswersTheFirstOfDuplicateIdsAndNoneForUnknownOnes) {
  WriteCatalogue(TubeConfig::kResourcePath, Tube("tube_a", "\"tubeImg\": \"t/first\"") + "," + Tube("tube_b") + "," +
                                                Tube("tube_a", "\"tubeImg\": \"t/second\""));
  eng::LogCapture log;
  TubeConfig::Load();

  EXPECT_EQ(TubeConfig::GetAll().size(), 3u);  // the duplicate is kept in its place
  EXPECT_EQ(TubeConfig::Get("tube_a")->tubeImg.Path(), "t/first");
  EXPECT_TRUE(log.ContainsFragment("\"tube_a\" appears more than once"));
  EXPECT_EQ(TubeConfig::Get("tube_missing"), nullptr);
  EXPECT_EQ(TubeConfig::Get("TUBE_A"), nullptr);  // ids compare exactly
  EXPECT_EQ(TubeConfig::Get(""), nullptr);
}

TEST_F(CatalogueTest, AMalformedRecordIsLoggedAndSkippedWhileTheOthersLoad) {
  struct Case {
    const char* what;
    std::string record;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"not an object", "[1, 2]", "not a JSON object"},
      {"no id", "{\"previewImg\": \"p\", \"unlockType\": \"Free\", \"tubeImg\": \"t\"}", "\"itemId\" is missing"},
      {"empty id", Tube("", "\"tubeImg\": \"t\""), "\"itemId\" must be a non-empty string"},
      {"unknown unlock", "{\"itemId\": \"x\", \"previewImg\": \"p\", \"unlockType\": \"Gift\", \"tubeImg\": \"t\"}",
       "\"unlockType\" must be one of"},
      {"unlock number", "{\"itemId\": \"x\", \"previewImg\": \"p\", \"unlockType\": 2, \"tubeImg\": \"t\"}",
       "\"unlockType\" must be one of"},
      {"negative level", "{" + BaseFields("x", "Free", -1) + ", \"tubeImg\": \"t\"}", "\"levelUnlock\" must be"},
      {"price as text", "{\"itemId\": \"x\", \"previewImg\": \"p\", \"unlockType\": \"Coin\", \"coinPrice\": \"9\", \"tubeImg\": \"t\"}",
       "\"coinPrice\" must be"},
      {"no picture", "{" + BaseFields("x") + "}", "\"tubeImg\" is missing"},
      {"picture outside", Tube("x", "\"tubeImg\": \"../secret\""), "leaves the asset folder"},
      {"bad width", Tube("x", "\"tubeImg\": \"t\", \"tubeWidth\": -2"), "\"tubeWidth\" must be a positive number"},
      {"bad mode", Tube("x", "\"tubeImg\": \"t\", \"drawMode\": \"Stretched\""), "\"drawMode\" must be one of"},
      {"bad creative", Tube("x", "\"tubeImg\": \"t\", \"tubeCreative\": 1"), "\"tubeCreative\" must be true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteCatalogue(TubeConfig::kResourcePath, Tube("tube_a") + "," + c.record + "," + Tube("tube_b"));
    eng::LogCapture log;
    TubeConfig::Load();
    EXPECT_EQ(Ids(TubeConfig::GetAll()), (std::vector<std::string>{"tube_a", "tube_b"}));
    EXPECT_TRUE(log.ContainsFragment("Skipped item record 1"));
    EXPECT_TRUE(log.ContainsFragment(c.reason)) << "reason: " << c.reason;
    EXPECT_TRUE(log.ContainsFragment("Loaded 2 items from ItemConfigs/TubeConfigs (1 skipped)"));
  }
}

TEST_F(CatalogueTest, BallRecordsCheckTheirPictureAndColourTables) {
  const std::string pictures = "[null, \"b/1\", \"b/2\"]";
  const std::string colors = "[null, \"#FF0000\", \"#00FF0080\"]";
  struct Case {
    const char* what;
    std::string record;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"lengths differ", Ball("x", pictures, "[null, \"#FF0000\"]"), "\"ballByIds\" has 3 entries but \"colorByIds\" has 2"},
      {"bad colour", Ball("x", pictures, "[null, \"#FF0000\", \"#GG0000\"]"), "entry 2 of \"colorByIds\" must be a colour"},
      {"short colour", Ball("x", pictures, "[null, \"#FF0000\", \"#F00\"]"), "entry 2 of \"colorByIds\" must be a colour"},
      {"signed colour", Ball("x", pictures, "[null, \"#FF0000\", \"#-10000\"]"), "entry 2 of \"colorByIds\" must be a colour"},
      {"missing picture", Ball("x", "[null, \"b/1\", null]", colors), "entry 2 of \"ballByIds\" must be a resource path"},
      {"only index 0", Ball("x", "[null]", "[null]"), "must be an array of at least two entries"},
      {"no cover", "{" + BaseFields("x") + ", \"ballByIds\": " + pictures + ", \"colorByIds\": " + colors + "}",
       "\"coverImg\" is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteCatalogue(BallConfig::kResourcePath, Ball("ball_a", pictures, colors) + "," + c.record);
    eng::LogCapture log;
    BallConfig::Load();
    ASSERT_EQ(BallConfig::GetAll().size(), 1u);
    EXPECT_TRUE(log.ContainsFragment(c.reason)) << "reason: " << c.reason;
  }
  const auto ball = BallConfig::Get("ball_a");
  EXPECT_EQ(ball->MaxBallId(), 2);
  EXPECT_TRUE(ball->ballByIds[0].Empty());
  EXPECT_EQ(ball->ballByIds[2].Path(), "b/2");
  EXPECT_EQ(ball->coverImg.Path(), "b/cover");
  // The confetti colour ignores the stored alpha; ids the skin lacks answer white and no picture.
  EXPECT_EQ(ball->GetBallColor(2), eng::Color(0, 1, 0, 1));
  EXPECT_EQ(ball->GetBallColor(9), eng::Color::White());
  EXPECT_EQ(ball->GetBallPicture(0), nullptr);
  EXPECT_EQ(ball->GetBallPicture(9), nullptr);
}

TEST_F(CatalogueTest, UnknownFieldsAreReportedButTheRecordLoads) {
  WriteCatalogue(LidConfig::kResourcePath, "{" + BaseFields("lid_a") + ", \"lidImg\": \"l/a\", \"levelunlock\": 3}");
  eng::LogCapture log;
  LidConfig::Load();
  ASSERT_NE(LidConfig::Get("lid_a"), nullptr);
  EXPECT_EQ(LidConfig::Get("lid_a")->levelUnlock, 0);
  EXPECT_TRUE(log.ContainsFragment("unknown fields \"levelunlock\""));
}

TEST_F(CatalogueTest, AMissingOrBrokenFileLeavesTheCatalogueEmptyWithAnError) {
  const std::vector<std::pair<const char*, std::string>> files = {
      {"missing", ""}, {"not JSON", "{\"records\": [ {"}, {"no records", "{\"items\": []}"}, {"records not a list", "{\"records\": 5}"},
      {"empty", "{\"records\": []}"}};
  for (const auto& [what, text] : files) {
    SCOPED_TRACE(what);
    std::filesystem::remove(Root() / "assets" / "ItemConfigs" / "ThemeConfigs.json");
    if (!text.empty()) WriteAsset("ItemConfigs/ThemeConfigs.json", text);
    eng::LogCapture log;
    ThemeConfig::Load();
    EXPECT_TRUE(ThemeConfig::GetAll().empty());
    EXPECT_EQ(ThemeConfig::First(), nullptr);
    EXPECT_GE(log.CountLevel(eng::LogLevel::Error), 1u);
  }
}

TEST_F(CatalogueTest, EachKindAnswersItsOwnNameTypeAndPreviewSize) {
  const BallConfig ball;
  const TubeConfig tube;
  const ThemeConfig theme;
  const LidConfig lid;
  struct Row {
    const BaseItemConfig& item;
    const char* name;
    eItemType type;
    bool fullFrame;
  };
  for (const Row& row : {Row{ball, "Ball", eItemType::Ball, false}, Row{tube, "Tube", eItemType::Tube, false},
                         Row{theme, "Theme", eItemType::Theme, true}, Row{lid, "Lid", eItemType::Lid, false}}) {
    EXPECT_EQ(row.item.GetItemStr(), row.name);
    EXPECT_EQ(row.item.GetItemType(), row.type) << row.name;
    EXPECT_EQ(row.item.IsPreviewFullFrame(), row.fullFrame) << row.name;
  }
}

TEST_F(CatalogueTest, ThemeImageTypesAndTheFirstItemsForTheFirstRun) {
  WriteCatalogue(ThemeConfig::kResourcePath, "{" + BaseFields("theme_a") + ", \"themeImg\": \"th/a\"}, {" +
                                                 BaseFields("theme_b") + ", \"themeImg\": \"th/b\", \"imageType\": \"filled\"}");
  WriteCatalogue(LidConfig::kResourcePath, "{" + BaseFields("lid_a") + ", \"lidImg\": \"l/a\"}");
  ThemeConfig::Load();
  LidConfig::Load();
  EXPECT_EQ(ThemeConfig::Get("theme_a")->imageType, eng::ImageType::Simple);
  EXPECT_EQ(ThemeConfig::Get("theme_b")->imageType, eng::ImageType::Filled);  // names compare without case
  EXPECT_STREQ(ToString(eng::ImageType::Tiled), "Tiled");

  EXPECT_EQ(FirstItemOf(eItemType::Theme), ThemeConfig::Get("theme_a").get());
  EXPECT_EQ(FirstItemOf(eItemType::Lid), LidConfig::Get("lid_a").get());
  EXPECT_EQ(FirstItemOf(eItemType::Ball), nullptr);  // not loaded
  EXPECT_EQ(FirstItemOf(eItemType::None), nullptr);
}

TEST_F(CatalogueTest, PicturesLoadOnFirstUseWithTheirPlacementAndFailOnceWhenMissing) {
  WritePicture("t/a", {255, 0, 0, 255}, 20, 40);
  WriteAsset("t/a.meta.json", "{\"pixelsPerUnit\": 20, \"pivot\": [0.5, 0], \"border\": [9, 12, 9, 6]}");
  WritePicture("t/b", {0, 0, 255, 255});
  WriteAsset("t/b.meta.json", "{\"pixelsPerUnit\": -1}");
  const ItemPicture placed("t/a"), broken("t/b"), missing("t/none");

  const eng::PicturePtr picture = placed.Get();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(placed.Get(), picture);  // loaded once, shared
  EXPECT_FLOAT_EQ(picture->pixelsPerUnit, 20);
  EXPECT_EQ(picture->pivot, eng::Vec2(0.5f, 0));
  EXPECT_EQ(picture->border, (eng::SliceBorder{9, 12, 9, 6}));
  EXPECT_EQ(picture->WorldSize(), eng::Vec2(1, 2));

  eng::LogCapture log;
  ASSERT_NE(broken.Get(), nullptr);  // a bad side file falls back to the defaults
  EXPECT_FLOAT_EQ(broken.Get()->pixelsPerUnit, 100);
  EXPECT_TRUE(log.ContainsFragment("t/b.meta has a bad value"));

  EXPECT_EQ(missing.Get(), nullptr);
  EXPECT_EQ(missing.Get(), nullptr);
  EXPECT_EQ(log.Count("Item picture \"t/none\" could not be loaded"), 1u);
  EXPECT_EQ(ItemPicture().Get(), nullptr);
}

}  // namespace
