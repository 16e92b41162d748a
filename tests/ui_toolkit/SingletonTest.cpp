// Single-instance bases: scene singletons, on-demand singletons and data assets.
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "ToolkitFixture.h"
#include "engine/core/Paths.h"
#include "ui/toolkit/OnDemandSingleton.h"
#include "ui/toolkit/Singleton.h"
#include "ui/toolkit/SingletonScriptableObject.h"

namespace toolkit_test {
namespace {

// Counts calls of the Init hook, so a test can tell how often the base class ran it for this one
// component.
class Scoreboard : public lib::tarn::sSingleton<Scoreboard> {
 public:
  int inits = 0;

 protected:
  void Init() override { ++inits; }
};

// The counter belongs to the component and not to the class: a duplicate that is never initialised
// keeps 0 while the real instance shows 1.
class Gadget : public lib::tarn::OnDemandSingleton<Gadget> {
 public:
  int inits = 0;

 protected:
  void Init() override { ++inits; }
};

using SingletonTest = ToolkitFixture;

TEST_F(SingletonTest, SecondSceneSingletonDestroysItsOwnObjectAndTheFirstStaysRegistered) {
  eng::Object& first = eng::GetWorld().CreateObject("First");
  auto& original = first.AddComponent<Scoreboard>();
  eng::Object& second = eng::GetWorld().CreateObject("Second");
  // The first component already holds the slot, so this one is flagged as a duplicate before a
  // single frame has run.
  auto& duplicate = second.AddComponent<Scoreboard>();
  // Taken while the object still lives, because the plain reference `second` may no longer be used
  // once the frame has destroyed it.
  eng::Ref<eng::Object> secondRef(&second);

  EXPECT_TRUE(duplicate.IsDuplicate());
  eng::FrameRunner::Run(1);

  EXPECT_TRUE(secondRef.IsGone());
  EXPECT_EQ(Scoreboard::gInstance, &original);
  EXPECT_EQ(original.inits, 1);
  // Destroying the registered one frees the slot for the next.
  eng::GetWorld().Destroy(first);
  // The emptied slot is looked at after a frame, as with the duplicate above.
  eng::FrameRunner::Run(1);
  EXPECT_EQ(Scoreboard::gInstance, nullptr);
}

TEST_F(SingletonTest, OnDemandSingletonIsMadeOnFirstAccessAndKeptAcrossScenes) {
  // Has to come before the first Instance() call, since that call creates the object and would
  // make this check fail.
  EXPECT_FALSE(Gadget::IsInstanceExisting());
  Gadget& made = Gadget::Instance();
  EXPECT_TRUE(Gadget::IsInstanceExisting());
  EXPECT_EQ(made.GetObject().Name(), "Gadget");
  EXPECT_EQ(made.GetObject().GetScene(), &eng::GetWorld().PersistentScene());
  // A second access returns the same address, and the Init count of 1 below shows that it did not
  // initialise again.
  EXPECT_EQ(&Gadget::Instance(), &made);
  EXPECT_EQ(made.inits, 1);
}

TEST_F(SingletonTest, OnDemandSingletonFindsTheOneInTheSceneBeforeMakingOne) {
  eng::Object& placed = eng::GetWorld().CreateObject("PlacedGadget");
  auto& own = placed.AddComponent<Gadget>();
  // Cleared before the first Instance() call; the last check then expects the object to be outside
  // the persistent scene, unlike the one made on demand in the test above.
  own.dontDestroyOnLoad = false;
  EXPECT_EQ(&Gadget::Instance(), &own);
  // Exactly one in the world proves that Instance() adopted the placed component and did not add a
  // second.
  EXPECT_EQ(eng::GetWorld().FindObjectsOfType<Gadget>().size(), 1u);
  EXPECT_NE(placed.GetScene(), &eng::GetWorld().PersistentScene());
}

TEST_F(SingletonTest, OnDemandDuplicateLogsAndDestroysItsObject) {
  // Must run first: it makes the registered instance, which turns ExtraGadget into the duplicate.
  Gadget& first = Gadget::Instance();
  eng::Object& extra = eng::GetWorld().CreateObject("ExtraGadget");
  auto& duplicate = extra.AddComponent<Gadget>();
  eng::Ref<eng::Object> extraRef(&extra);

  EXPECT_TRUE(log.Contains("Duplicate Singleton: Destroy ExtraGadget"));
  EXPECT_TRUE(duplicate.IsDuplicate());
  // Init is withheld from a duplicate, so code in that hook runs for the registered instance
  // alone.
  EXPECT_EQ(duplicate.inits, 0);
  eng::FrameRunner::Run(1);
  EXPECT_TRUE(extraRef.IsGone());
  EXPECT_EQ(&Gadget::Instance(), &first);
}

// ---- data assets --------------------------------------------------------------------------

class RateSettings : public lib::tarn::Tool::SingletonScriptableObject<RateSettings> {
 public:
  // The tests for unusable assets expect exactly these defaults, so a change here needs one there
  // too.
  int minLevel = 3;
  std::string title = "Rate us";
  // Left out of the JSON macro below, so an asset cannot set it; it only counts OnInitialize
  // calls.
  int initialized = 0;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(RateSettings, minLevel, title)

 protected:
  void OnInitialize() override { ++initialized; }
};

// Reads its fields by hand instead of through a from_json.
class TuningTable : public lib::tarn::Tool::SingletonScriptableObject<TuningTable> {
 public:
  float speed = 1;

 protected:
  // A missing key keeps the current speed, while a value of the wrong type makes nlohmann's
  // value() throw.
  void ReadAsset(const nlohmann::json& asset) override { speed = asset.value("speed", speed); }
};

class DataAssetTest : public ToolkitFixture {
 protected:
  // The loaded instances outlive a single test, so both classes are unloaded here; the next
  // gInstance() then reads from the new, emptied folder.
  void SetUp() override {
    ToolkitFixture::SetUp();
    folder = eng::Paths::DataDir() / "assets";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    eng::Paths::SetAssetDir(folder);
    RateSettings::Unload();
    TuningTable::Unload();
  }
  void TearDown() override {
    RateSettings::Unload();
    TuningTable::Unload();
    eng::Paths::SetAssetDir({});
    ToolkitFixture::TearDown();
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a test
  // loads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

  std::filesystem::path folder;
};

TEST_F(DataAssetTest, LoadsTheAssetNamedAfterTheClassOnFirstRead) {
  Write("RateSettings.json", R"({"minLevel": 7, "title": "Enjoying it?"})");
  EXPECT_FALSE(RateSettings::IsLoaded());

  RateSettings& settings = RateSettings::gInstance();
  EXPECT_EQ(settings.minLevel, 7);
  EXPECT_EQ(settings.title, "Enjoying it?");
  EXPECT_EQ(settings.initialized, 1);
  EXPECT_EQ(log.Count("Load: RateSettings"), 1u);

  EXPECT_EQ(&RateSettings::gInstance(), &settings);  // read once
  EXPECT_EQ(log.Count("Load: RateSettings"), 1u);
  EXPECT_EQ(settings.initialized, 1);
}

TEST_F(DataAssetTest, ClassesWithoutFromJsonReadThroughTheirOwnHook) {
  Write("TuningTable.json", R"({"speed": 2.5})");
  EXPECT_FLOAT_EQ(TuningTable::gInstance().speed, 2.5f);
}

TEST_F(DataAssetTest, MissingOrDamagedAssetsGiveTheDefaultsWithAnError) {
  struct Case {
    const char* text;  // null: no file
  };
  // Four ways to fail: no file, text that doesn't parse, a word where a number belongs, and 1e400,
  // which is too large for a double.
  for (const Case& c : {Case{nullptr}, Case{"{not json"}, Case{R"({"minLevel": "seven"})"},
                       Case{R"({"minLevel": 1e400})"}}) {
    SCOPED_TRACE(c.text ? c.text : "(no file)");
    // Without this, each round after the first would get the instance cached by the round before
    // and test nothing.
    RateSettings::Unload();
    std::filesystem::remove(folder / "RateSettings.json");
    if (c.text) Write("RateSettings.json", c.text);
    // Drops the errors of earlier rounds, so the count below belongs to this case alone.
    log.Clear();

    RateSettings& settings = RateSettings::gInstance();
    EXPECT_EQ(settings.minLevel, 3);
    EXPECT_EQ(settings.title, "Rate us");
    // OnInitialize runs for an instance built from defaults too.
    EXPECT_EQ(settings.initialized, 1);
    EXPECT_GE(log.CountLevel(eng::LogLevel::Error), 1u);
  }
}

}  // namespace
}  // namespace toolkit_test
