/*
 * Checks the settings asset, the debug log that depends on it, the shared static flags and the
 * component base classes. The settings tests write PellarSettings.json into a temporary folder set
 * as the asset directory. The file is read on first access and kept, so Unload has to be called
 * before another file is noticed. VDebug consults the RuntimeDebug setting, so its test writes an
 * asset too. The base-class tests use a fixture of their own that resets the engine, since a
 * singleton's registration is tied to an object in the world.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "framework/host/GameComponent.h"
#include "framework/host/PellarSettings.h"
#include "framework/host/SingletonComponent.h"
#include "framework/host/Static.h"
#include "framework/host/VDebug.h"
#include "tests/support/TempFolder.h"

namespace {

using Vantor::PellarSettings;
using Vantor::VDebug;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Paths::SetAssetDir(assets.Path());
    // Drops values kept from an earlier test, so the next read goes to the folder just set.
    PellarSettings::Unload();
  }
  void TearDown() override {
    eng::Paths::SetAssetDir({});
    // Without this, later code would go on using values read from this test's folder.
    PellarSettings::Unload();
  }
  void WriteAsset(const std::string& json) { assets.Write("PellarSettings.json", json); }
  test::TempFolder assets{"framework-settings"};
};

TEST_F(SettingsTest, TheAssetsValuesAreReadByFieldName) {
  WriteAsset(R"({"runtimeDebug": false, "debugView": true, "enablePrivacyFirstOpen": true, "requireInternet": true,
                 "targetFrameRate": 120, "privacyUrl": "https://example.org/privacy", "privacyTitle": "Privacy",
                 "privacyMessage": "We keep nothing."})");
  EXPECT_FALSE(PellarSettings::RuntimeDebug());
  EXPECT_TRUE(PellarSettings::DebugView());
  EXPECT_TRUE(PellarSettings::EnablePrivacyFirstOpen());
  EXPECT_FALSE(PellarSettings::EnableMultipleTouch()) << "absent: the class default";
  EXPECT_TRUE(PellarSettings::RequireInternet());
  // The number 120 in the file is turned into the matching enum value; numbers without one are
  // rejected, as a later test shows.
  EXPECT_EQ(PellarSettings::TargetFrameRate(), Vantor::TargetFrameRate::Frame120);
  EXPECT_EQ(PellarSettings::PrivacyUrl(), "https://example.org/privacy");
  EXPECT_EQ(PellarSettings::PrivacyTitle(), "Privacy");
  EXPECT_EQ(PellarSettings::PrivacyMessage(), "We keep nothing.");
  PellarSettings::SetRuntimeDebug(true);
  EXPECT_TRUE(PellarSettings::RuntimeDebug());
}

TEST_F(SettingsTest, AMissingAssetIsAnErrorNamingItAndReadsTheDefaultsWithDebugOff) {
  eng::LogCapture log;
  EXPECT_FALSE(PellarSettings::IsExist());
  // A missing asset reads as false here, although the class default of this field is true, as the
  // test of malformed assets shows.
  EXPECT_FALSE(PellarSettings::RuntimeDebug());
  EXPECT_FALSE(PellarSettings::DebugView());
  PellarSettings::SetRuntimeDebug(true);  // ignored without the asset
  EXPECT_FALSE(PellarSettings::RuntimeDebug());
  EXPECT_EQ(PellarSettings::TargetFrameRate(), Vantor::TargetFrameRate::ByDevice);
  // The failed load is remembered: the several reads above leave one message, not one each.
  EXPECT_EQ(log.Count("Scriptable setting for PellarSettings must be create before run!. Please find and setup it "
                      "in Master window!"),
            1u)
      << "logged once, when first read";
}

TEST_F(SettingsTest, AMalformedAssetIsAnErrorNamingItAndTheFieldAndEveryValueIsTheDefault) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  // The first two cases set debugView to true before the bad field, so a reader that kept fields
  // as it went would return true. The third is an array where an object is needed, and the fourth
  // breaks off.
  const Case cases[] = {
      {R"({"debugView": true, "runtimeDebug": "yes"})", "Settings asset PellarSettings is malformed: runtimeDebug: expected a boolean"},
      {R"({"debugView": true, "targetFrameRate": 75})", "PellarSettings is malformed: targetFrameRate: expected -1, 60, 120 or 240, got 75"},
      {R"([1, 2])", "PellarSettings is malformed"},
      {R"({"debugView": true,)", "PellarSettings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Each case needs its own load; otherwise the result of the previous one would still be in
    // use.
    PellarSettings::Unload();
    WriteAsset(c.json);
    eng::LogCapture log;
    EXPECT_FALSE(PellarSettings::DebugView()) << "nothing half-read";
    // A malformed asset gives the class default, true, unlike a missing one, which reads as false.
    EXPECT_TRUE(PellarSettings::RuntimeDebug()) << "the class default";
    EXPECT_TRUE(log.ContainsFragment(c.fragment));
    // Two values were read but the failure is logged once.
    EXPECT_EQ(log.CountLevel(eng::LogLevel::Error), 1u);
  }
}

TEST_F(SettingsTest, VDebugPrintsInformationOnlyWhileRuntimeDebugIsOn) {
  WriteAsset(R"({"runtimeDebug": true})");
  eng::LogCapture log;
  VDebug::Log("plain");
  VDebug::LogWarning("tagged", "Tracking");
  // From here on Log and LogWarning print nothing, while the two error calls still do.
  PellarSettings::SetRuntimeDebug(false);
  VDebug::Log("hidden");
  VDebug::LogWarning("hidden too", "Tracking");
  VDebug::LogError("failed", "Advertising");
  VDebug::LogErrorInstall("Firebase");
  std::vector<std::string> lines;
  for (const auto& record : log.Records()) lines.push_back(record.message);
  // Four of the six calls leave a record. A tag is put in front of the message text and is also
  // kept as a field of the record.
  EXPECT_EQ(lines, (std::vector<std::string>{"plain", "[Tracking]</color> tagged", "[Advertising]</color> failed",
                                             "Please install Firebase package."}));
  EXPECT_EQ(log.Records()[1].level, eng::LogLevel::Warning);
  EXPECT_EQ(log.Records()[1].tag, "Tracking");
  EXPECT_EQ(log.Records()[2].level, eng::LogLevel::Error);
}

TEST(StaticFlags, StartFalseAndAreSharedBetweenReadersAndWriters) {
  // The flags are shared by the whole process, so they are reset before the checks and again at
  // the end, whatever other tests did.
  Vantor::Static::Reset();
  EXPECT_FALSE(Vantor::Static::IsFirebaseReady);
  EXPECT_FALSE(Vantor::Static::IsRemoteConfigFetch);
  EXPECT_FALSE(Vantor::Static::IsCloudServicesReady);
  Vantor::Static::IsRemoteConfigFetch = true;
  EXPECT_TRUE(Vantor::Static::IsRemoteConfigFetch.load());
  Vantor::Static::Reset();
  EXPECT_FALSE(Vantor::Static::IsRemoteConfigFetch);
}

namespace bases {

// Counts Init calls over all instances, so SetUp has to set it back to zero for each test.
int gInits = 0;

// Init should run once for an instance that is accepted and not at all for a duplicate.
class Facade final : public Vantor::SingletonComponent<Facade> {
 protected:
  void Init() override { ++gInits; }
};

class Sibling final : public eng::Component {};
// Names the component type to look for on the same object.
class Cached final : public Vantor::CacheGameComponent<Sibling> {};

class BasesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Engine::Reset();
    gInits = 0;
  }
  void TearDown() override { eng::Engine::Reset(); }
};

TEST_F(BasesTest, ASecondSingletonDestroysItsObjectAndTheRegistrationEndsWithTheInstance) {
  eng::World& world = eng::GetWorld();
  eng::LogCapture log;
  EXPECT_FALSE(Facade::CheckExist());
  EXPECT_EQ(Facade::Instance(), nullptr);
  EXPECT_EQ(log.Count("[SingletonComponent]</color> Facade is null"), 1u);
  EXPECT_EQ(log.Count("Facade is null"), 1u);

  eng::Object& first = world.CreateObject("first");
  Facade& instance = first.AddComponent<Facade>();
  eng::Object& second = world.CreateObject("second");
  second.AddComponent<Facade>();
  // The duplicate's object is gone only after a frame has run.
  eng::FrameRunner::Run(1);
  EXPECT_EQ(Facade::Instance(), &instance);
  // The duplicate did not reach Init, so the count is still that of the first instance.
  EXPECT_EQ(gInits, 1);
  EXPECT_EQ(world.Find("second"), nullptr) << "the duplicate's whole object is gone";

  world.Destroy(first);
  // The first object leaves the world during this frame, and its registration goes with it; until
  // then a new instance would be a duplicate.
  eng::FrameRunner::Run(1);
  EXPECT_FALSE(Facade::CheckExist());
  eng::Object& third = world.CreateObject("third");
  Facade& replacement = third.AddComponent<Facade>();
  // No frame has run since AddComponent, so the registration takes place while the component is
  // being added.
  EXPECT_EQ(Facade::Instance(), &replacement);
  // The replacement is initialized in its own right, which raises the count from 1 to 2.
  EXPECT_EQ(gInits, 2);
}

TEST_F(BasesTest, CacheComponentsFindTheirSiblingAndTheirTransform) {
  eng::Object& object = eng::GetWorld().CreateObject("cached");
  Sibling& sibling = object.AddComponent<Sibling>();
  Cached& cached = object.AddComponent<Cached>();
  // The sibling was added first and is found without a frame having run.
  EXPECT_EQ(cached.CachedComponent(), &sibling);
  EXPECT_EQ(&cached.Transform(), &object.GetTransform());

  eng::Object& lonely = eng::GetWorld().CreateObject("lonely");
  // An object without the wanted component gives null, so users of the cached pointer have to
  // allow for that.
  EXPECT_EQ(lonely.AddComponent<Cached>().CachedComponent(), nullptr);
  Vantor::GameComponent& plain = lonely.AddComponent<Vantor::GameComponent>();
  EXPECT_EQ(&plain.GameObject(), &lonely);
}

}  // namespace bases

}  // namespace
