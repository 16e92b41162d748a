/*
 * Checks how item catalogues are read from JSON and answered from memory. A test writes a resource
 * file into the fixture's asset folder, calls the static Load of a config kind, then reads the
 * records back through GetAll, Get or First. Log messages count as results too, so a LogCapture is
 * created before the call whose output it should hold. A catalogue belongs to its class and not to
 * a test object, so a new Load has to replace what the last one left. Pictures take another path:
 * an ItemPicture reads its file only when Get is called on it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/skins/SkinsFixture.h"

namespace {

using namespace nDataConfig::nItemConfig;
using nDataConfig::eUnlockType;
using skins_test::BaseFields;

// The helpers join JSON text by hand, which lets a test pass values that break the format's rules.
class CatalogueTest : public skins_test::TempAssets {
 protected:
  // The default supplies the required tubeImg. A caller that passes its own extra replaces that
  // default, so it has to name tubeImg again or the record is refused.
  static std::string Tube(const std::string& id, const std::string& extra = "\"tubeImg\": \"t/x\"") {
    return "{" + BaseFields(id) + ", " + extra + "}";
  }
  // Both tables go in as raw JSON text, so a case can pass null entries, a number in place of a
  // colour, or tables of unequal length.
  static std::string Ball(const std::string& id, const std::string& pictures, const std::string& colors) {
    return "{" + BaseFields(id) + ", \"ballByIds\": " + pictures + ", \"colorByIds\": " + colors +
           ", \"coverImg\": \"b/cover\"}";
  }
  // Keeps order and duplicates, so one comparison checks both which records were loaded and their
  // sequence.
  static std::vector<std::string> Ids(const std::vector<std::shared_ptr<const TubeConfig>>& records) {
    std::vector<std::string> ids;
    for (const auto& r : records) ids.push_back(r->itemId);
    return ids;
  }
};

TEST_F(CatalogueTest, LoadsRecordsInFileOrderWithTheirFieldsAndDefaults) {
  // The first record leaves the optional fields out and the second sets them. The third holds
  // unlockType twice, "Reward" from BaseFields and then the number 1; the later value wins, which
  // is why Coin is expected for it below.
  WriteCatalogue(TubeConfig::kResourcePath,
                 "{" + BaseFields("tube_a", "Free", 0, 0) + ", \"tubeImg\": \"t/a\"}," +
                 "{" + BaseFields("tube_b", "Coin", 4, 300) +
                 ", \"tubeImg\": \"t/b\", \"drawMode\": \"Tiled\", \"tubeWidth\": 1.3, \"tubeCreative\": true}," +
                 "{" + BaseFields("tube_c", "Reward", 12, 0) + ", \"tubeImg\": \"t/c\", \"unlockType\": 1}");
  TubeConfig::Load();

  // An ASSERT, because the lines below dereference the results of Get without a null check.
  ASSERT_EQ(Ids(TubeConfig::GetAll()), (std::vector<std::string>{"tube_a", "tube_b", "tube_c"}));
  const auto a = TubeConfig::Get("tube_a");
  EXPECT_EQ(a->drawMode, eng::SpriteDrawMode::Sliced);  // defaults when absent
  EXPECT_FLOAT_EQ(a->tubeWidth, 1.47f);
  EXPECT_FALSE(a->tubeCreative);
  // The same argument gives 5.3 here and 5.9 for tube_b, so the height depends on the record's own
  // fields as well as on the argument.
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
  // The two tube_a records name different pictures, so the path tells which of them Get answered.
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
  // The bad record is written between two good ones, so its index is 1 in each message. Some
  // values fail only by a narrow rule: 2 lies between the valid unlock numbers but names no type,
  // and 1e300 is a valid double that is far too large for a price.
  const std::vector<Case> cases = {
      {"not an object", "[1, 2]", "records[1]: expected an object, got array"},
      {"no id", "{\"previewImg\": \"p\", \"unlockType\": \"Free\", \"tubeImg\": \"t\"}", "records[1].itemId: missing"},
      {"empty id", Tube("", "\"tubeImg\": \"t\""), "records[1].itemId: must not be empty"},
      {"unknown unlock", "{\"itemId\": \"x\", \"previewImg\": \"p\", \"unlockType\": \"Gift\", \"tubeImg\": \"t\"}",
       "records[1].unlockType: expected one of Reward, Coin, Free"},
      {"unlock number", "{\"itemId\": \"x\", \"previewImg\": \"p\", \"unlockType\": 2, \"tubeImg\": \"t\"}",
       "records[1].unlockType: expected one of Reward (0), Coin (1), Free (3)"},
      {"negative level", "{" + BaseFields("x", "Free", -1) + ", \"tubeImg\": \"t\"}", "records[1].levelUnlock: expected an integer from 0 to 1000000000, got -1"},
      {"price as text", "{\"itemId\": \"x\", \"previewImg\": \"p\", \"unlockType\": \"Coin\", \"coinPrice\": \"9\", \"tubeImg\": \"t\"}",
       "records[1].coinPrice: expected an integer, got string"},
      {"price too large", "{\"itemId\": \"x\", \"previewImg\": \"p\", \"unlockType\": \"Coin\", \"coinPrice\": 1e300, \"tubeImg\": \"t\"}",
       "records[1].coinPrice: number out of range"},
      {"no picture", "{" + BaseFields("x") + "}", "records[1].tubeImg: missing"},
      {"picture outside", Tube("x", "\"tubeImg\": \"../secret\""), "records[1].tubeImg: leaves the asset folder: ../secret"},
      {"bad width", Tube("x", "\"tubeImg\": \"t\", \"tubeWidth\": -2"), "records[1].tubeWidth: expected a number from 0 to 1000, got -2"},
      {"bad mode", Tube("x", "\"tubeImg\": \"t\", \"drawMode\": \"Stretched\""), "records[1].drawMode: expected one of Simple, Sliced, Tiled"},
      {"bad creative", Tube("x", "\"tubeImg\": \"t\", \"tubeCreative\": 1"), "records[1].tubeCreative: expected a boolean, got integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteCatalogue(TubeConfig::kResourcePath, Tube("tube_a") + "," + c.record + "," + Tube("tube_b"));
    eng::LogCapture log;
    TubeConfig::Load();
    // Exactly two ids after each pass also shows that Load replaces the old catalogue; adding to
    // it would give four ids after the second case.
    EXPECT_EQ(Ids(TubeConfig::GetAll()), (std::vector<std::string>{"tube_a", "tube_b"}));
    EXPECT_TRUE(log.ContainsFragment("Skipped item record 1"));
    EXPECT_TRUE(log.ContainsFragment(c.reason)) << "reason: " << c.reason;
    // The summary counts loaded and skipped records separately, so the bad record must not be part
    // of the 2.
    EXPECT_TRUE(log.ContainsFragment("Loaded 2 items from ItemConfigs/TubeConfigs (1 skipped)"));
  }
}

TEST_F(CatalogueTest, BallRecordsCheckTheirPictureAndColourTables) {
  // Entry 0 is a null placeholder in both tables, because ball ids start at 1 and are used
  // directly as the index.
  const std::string pictures = "[null, \"b/1\", \"b/2\"]";
  const std::string colors = "[null, \"#FF0000\", \"#00FF0080\"]";
  struct Case {
    const char* what;
    std::string record;
    const char* reason;
  };
  // "#-10000" has the same seven characters as a proper "#RRGGBB", so a length check alone would
  // accept it; the sign has to be refused as a hex digit. In the missing picture case null is
  // allowed at index 0 but not at index 2.
  const std::vector<Case> cases = {
      {"lengths differ", Ball("x", pictures, "[null, \"#FF0000\"]"), "\"ballByIds\" has 3 entries but \"colorByIds\" has 2"},
      {"bad colour", Ball("x", pictures, "[null, \"#FF0000\", \"#GG0000\"]"), "records[1].colorByIds[2]: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"#GG0000\""},
      {"short colour", Ball("x", pictures, "[null, \"#FF0000\", \"#F00\"]"), "records[1].colorByIds[2]: expected a colour"},
      {"signed colour", Ball("x", pictures, "[null, \"#FF0000\", \"#-10000\"]"), "records[1].colorByIds[2]: expected a colour"},
      {"colour not text", Ball("x", pictures, "[null, \"#FF0000\", 7]"), "records[1].colorByIds[2]: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got integer"},
      {"missing picture", Ball("x", "[null, \"b/1\", null]", colors), "records[1].ballByIds[2]: expected a resource path, got null"},
      {"only index 0", Ball("x", "[null]", "[null]"), "records[1].ballByIds: expected at least two entries (entry 0 is unused), got 1"},
      {"no cover", "{" + BaseFields("x") + ", \"ballByIds\": " + pictures + ", \"colorByIds\": " + colors + "}",
       "records[1].coverImg: missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteCatalogue(BallConfig::kResourcePath, Ball("ball_a", pictures, colors) + "," + c.record);
    eng::LogCapture log;
    BallConfig::Load();
    // The good record comes first and must survive each bad neighbour. With any other count the
    // checks after the loop would have nothing sound to read.
    ASSERT_EQ(BallConfig::GetAll().size(), 1u);
    EXPECT_TRUE(log.ContainsFragment(c.reason)) << "reason: " << c.reason;
  }
  // Reads the catalogue left by the last pass of the loop; ball_a is written the same way in each
  // pass.
  const auto ball = BallConfig::Get("ball_a");
  // Three entries with the first one unused leave 2 as the highest id.
  EXPECT_EQ(ball->MaxBallId(), 2);
  EXPECT_TRUE(ball->ballByIds[0].Empty());
  EXPECT_EQ(ball->ballByIds[2].Path(), "b/2");
  EXPECT_EQ(ball->coverImg.Path(), "b/cover");
  // The confetti colour ignores the stored alpha; ids the skin lacks answer white and no picture.
  EXPECT_EQ(ball->GetBallColor(2), eng::Color(0, 1, 0, 1));
  // Id 9 lies past the end of the three-entry tables, so the range has to be checked before
  // indexing.
  EXPECT_EQ(ball->GetBallColor(9), eng::Color::White());
  EXPECT_EQ(ball->GetBallPicture(0), nullptr);
  EXPECT_EQ(ball->GetBallPicture(9), nullptr);
}

TEST_F(CatalogueTest, UnknownFieldsAreReportedButTheRecordLoads) {
  // The last key differs from levelUnlock only in case. Field names must match exactly, so its 3
  // is not taken up and the level stays 0.
  WriteCatalogue(LidConfig::kResourcePath, "{" + BaseFields("lid_a") + ", \"lidImg\": \"l/a\", \"levelunlock\": 3}");
  eng::LogCapture log;
  LidConfig::Load();
  ASSERT_NE(LidConfig::Get("lid_a"), nullptr);
  EXPECT_EQ(LidConfig::Get("lid_a")->levelUnlock, 0);
  EXPECT_TRUE(log.ContainsFragment("unknown fields \"levelunlock\""));
}

TEST_F(CatalogueTest, AMissingOrBrokenFileLeavesTheCatalogueEmptyWithAnError) {
  struct File {
    const char* what;
    std::string text;
    const char* logged;
  };
  // The first case has no text, which the loop takes to mean that no file is written. The last one
  // is valid JSON with a valid list, yet a catalogue without records still counts as an error.
  const std::vector<File> files = {
      {"missing", "", "Missing resource"},
      {"not JSON", "{\"records\": [ {", "malformed JSON at line 1"},
      {"number beyond double", "{\"records\": [{\"itemId\": \"x\", \"coinPrice\": 1e400}]}",
       "records[0].coinPrice: number out of range"},
      {"no records", "{\"items\": []}", "records: missing"},
      {"records not a list", "{\"records\": 5}", "records: expected an array, got integer"},
      {"empty", "{\"records\": []}", "has no usable record"}};
  for (const auto& [what, text, logged] : files) {
    SCOPED_TRACE(what);
    // The file of the previous case would otherwise still be there when the "missing" case or a
    // later one runs. Removing a file that does not exist is no error.
    std::filesystem::remove(Root() / "assets" / "ItemConfigs" / "ThemeConfigs.json");
    if (!text.empty()) WriteAsset("ItemConfigs/ThemeConfigs.json", text);
    eng::LogCapture log;
    ThemeConfig::Load();
    EXPECT_TRUE(ThemeConfig::GetAll().empty());
    // First has to answer null for an empty catalogue instead of reaching for its front element.
    EXPECT_EQ(ThemeConfig::First(), nullptr);
    EXPECT_GE(log.CountLevel(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsFragment(logged)) << logged;
  }
}

TEST_F(CatalogueTest, EachKindAnswersItsOwnNameTypeAndPreviewSize) {
  // Default-constructed configs are enough here, since these answers depend on the kind and not on
  // a loaded record.
  const BallConfig ball;
  const TubeConfig tube;
  const ThemeConfig theme;
  const LidConfig lid;
  struct Row {
    // Calls go through the base class, so each kind has to answer for itself when the caller knows
    // only BaseItemConfig.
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

  // These compare addresses: FirstItemOf must hand out the object the catalogue holds, not a copy
  // of it.
  EXPECT_EQ(FirstItemOf(eItemType::Theme), ThemeConfig::Get("theme_a").get());
  EXPECT_EQ(FirstItemOf(eItemType::Lid), LidConfig::Get("lid_a").get());
  // Needs a ball catalogue that no earlier test has left filled, as the catalogues are static.
  EXPECT_EQ(FirstItemOf(eItemType::Ball), nullptr);  // not loaded
  EXPECT_EQ(FirstItemOf(eItemType::None), nullptr);
}

TEST_F(CatalogueTest, PicturesLoadOnFirstUseWithTheirPlacementAndFailOnceWhenMissing) {
  WritePicture("t/a", {255, 0, 0, 255}, 20, 40);
  // At 20 pixels per unit the 20 x 40 picture measures 1 x 2 world units, the size checked below.
  WriteAsset("t/a.meta.json", "{\"pixelsPerUnit\": 20, \"pivot\": [0.5, 0], \"border\": [9, 12, 9, 6]}");
  WritePicture("t/b", {0, 0, 255, 255});
  WriteAsset("t/b.meta.json", "{\"pixelsPerUnit\": -1}");
  // Constructing these reads nothing yet. That matters for the second one, whose complaint about
  // its side file must come after the LogCapture below is created.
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
  EXPECT_TRUE(log.ContainsFragment("t/b.meta has a bad value (pixelsPerUnit: expected a number above 0)"));

  EXPECT_EQ(missing.Get(), nullptr);
  // The second call must remember the failure: the answer is null again, but the message is
  // counted once.
  EXPECT_EQ(missing.Get(), nullptr);
  EXPECT_EQ(log.Count("Item picture \"t/none\" could not be loaded"), 1u);
  EXPECT_EQ(ItemPicture().Get(), nullptr);
}

}  // namespace

namespace {

// One bad value discards the whole side file, so both pixelsPerUnit and pivot are checked against
// their defaults whichever field was wrong.
TEST_F(CatalogueTest, ABadPlacementFileIsLoggedNamingTheFieldAndTheDefaultsServe) {
  struct Case {
    const char* meta;
    const char* logged;
  } cases[] = {
      {"{\"pixelsPerUnit\": 1e400}", "pixelsPerUnit: number out of range"},
      {"{\"pixelsPerUnit\": \"big\"}", "(pixelsPerUnit: expected a number, got string)"},
      {"{\"pivot\": [0.5, 1e300]}", "(pivot[1]: number out of range)"},
      {"{\"pivot\": 0.5}", "(pivot: expected an array, got number)"},
      {"{\"border\": [1, 2, 3]}", "(border: expected 4 numbers, got 3)"},
      {"{\"border\": [1, 2, -3, 4]}", "(border[2]: expected a number of 0 or more, got -3)"},
      {"[20]", "(expected an object, got array)"},
  };
  // Each case gets its own path, from t/p0 to t/p6. Loaded pictures are shared, so a reused path
  // could answer with the picture of an earlier case and never read the new side file.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meta);
    const std::string path = "t/p" + std::to_string(n++);
    WritePicture(path, {0, 255, 0, 255});
    WriteAsset(path + ".meta.json", c.meta);
    eng::LogCapture log;
    const eng::PicturePtr picture = ItemPicture(path).Get();
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->pixelsPerUnit, 100);
    EXPECT_EQ(picture->pivot, eng::Vec2(0.5f, 0.5f));
    EXPECT_TRUE(log.ContainsFragment(c.logged)) << c.logged;
  }
}

}  // namespace
