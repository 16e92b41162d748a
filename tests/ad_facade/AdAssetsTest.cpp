// The authored ad data: the shipped settings file reads whole, a faulty entry is named by its
// field and left out while the rest stays, and the remote keys reach their variables.
#include "AdFacadeFixture.h"
#include "engine/core/Paths.h"
#include "framework/remote/RemoteConfig.h"
#include "tests/support/TempFolder.h"
#include "monetization/scripts/SuperAdsScript.h"

namespace adtest {
namespace {

// The tests work on the static AdSettings and AdAssets, whose state outlives a single check, so
// each one first unloads the settings or loads a document of its own.
class AdAssetsTest : public AdFacadeTest {};

TEST_F(AdAssetsTest, TheShippedSettingsReadWithoutAFaultAndFillTheFacadesSlots) {
  // Drops whatever was read earlier, so the checks below see the shipped file.
  AdSettings::Unload();
  // An ASSERT, because the values below would say nothing about the file if they were only the
  // defaults.
  ASSERT_TRUE(AdSettings::IsLoadedFromAsset());
  EXPECT_FALSE(AdSettings::SDKKey().empty());
  EXPECT_GT(AdSettings::AdCheckingInterval(), 0);
  EXPECT_FLOAT_EQ(AdSettings::AppOpenMinBackgroundSeconds(), 30);

  // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
  // faults themselves.
  EXPECT_EQ(AdAssets::Faults(), std::vector<std::string>{});
  for (const char* name : {"bannerAdmob", "bannerMax", "interstitialAdmob", "rewardedAdmob", "appOpenAdmob"})
    EXPECT_NE(AdAssets::Unit(name), nullptr) << name;
  EXPECT_EQ(AdAssets::Unit("bannerAdmob")->GetAdUnitType(), EAdUnitType::Banner);
  EXPECT_EQ(AdAssets::Unit("bannerMax")->GetAdNetwork(), EAdNetwork::Applovin);
  EXPECT_GT(AdAssets::BannerCollapsedInterval(), 0);
  EXPECT_EQ(AdAssets::AdsInterval().Value(), 30);

  const AdSlots slots = AdAssets::Slots();
  // The cast gives null both for an empty slot and for a script of another class, so one check
  // covers both.
  EXPECT_NE(dynamic_cast<SuperAdsScriptInterstitial*>(slots.interstitial.get()), nullptr);
  EXPECT_NE(dynamic_cast<SuperAdsScriptRewarded*>(slots.rewarded.get()), nullptr);
  EXPECT_NE(dynamic_cast<IAppOpenAdsScript*>(slots.appOpen.get()), nullptr);
  EXPECT_EQ(slots.banner, nullptr) << "the game's own banner owner is the only banner on screen";
  EXPECT_NE(AdAssets::RemoteFloors("interstitialFloors"), nullptr);
  EXPECT_NE(AdAssets::RemoteFloors("rewardedFloors"), nullptr);
}

TEST_F(AdAssetsTest, AFaultyEntryIsNamedByItsFieldAndTheOthersStay) {
  // Each case breaks a single rule, because the loop expects exactly one fault. The units "good"
  // and "open" that some cases refer to are not in their texts; the loop adds them before loading.
  const struct {
    const char* name;
    const char* text;
    const char* fault;
  } cases[] = {
      {"a network out of range", R"({"units": {"bad": {"network": 5, "type": 1, "id": "x"}}})",
       "units.bad.network: expected 0 (Applovin), 1 (Admob) or 2 (Fairbid), got 5"},
      {"a unit without an id", R"({"units": {"bad": {"network": 1, "type": 1}}})", "units.bad.id: missing"},
      {"a script of an unknown kind", R"({"scripts": {"bad": {"kind": "Mystery"}}})",
       "scripts.bad.kind: unknown script kind \"Mystery\""},
      {"a script naming no unit", R"({"scripts": {"bad": {"kind": "InterstitialAdsScriptDefault", "unit": "nope"}}})",
       "scripts.bad.unit: no unit named \"nope\""},
      {"a script given a unit of another format",
       R"({"scripts": {"bad": {"kind": "InterstitialAdsScriptDefault", "unit": "good"}}})",
       "scripts.bad.unit: unit \"good\" is Rewarded, expected Interstitial"},
      {"a slot given a script of another format",
       R"({"scripts": {"open": {"kind": "AppOpenAdsScriptDefault", "unit": "open"}}, "slots": {"rewarded": "open"}})",
       "slots.rewarded: script \"open\" does not show this format"},
      {"floors with a bad record",
       R"({"scripts": {"bad": {"kind": "SuperAdsScriptRewarded", "dataByCountry": {"scriptDataAllCountry": {"floors": 1}}}}})",
       "scripts.bad.dataByCountry.scriptDataAllCountry.floors: expected an array, got integer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case also holds two good units, so the faulty entry is shown to spoil nothing else.
    nlohmann::json document = nlohmann::json::parse(c.text);
    // Indexing creates "units" when the case has none, as in the cases that hold only scripts.
    // Type 2 makes "good" a rewarded unit, which is what the case with an interstitial script
    // needs to fail.
    document["units"]["good"] = {{"network", 1}, {"type", 2}, {"id", "good-id"}};
    document["units"]["open"] = {{"network", 0}, {"type", 3}, {"id", "open-id"}};
    // Created anew for each case and before the load, so a message from an earlier case cannot
    // satisfy the check.
    eng::LogCapture log;
    AdAssets::LoadFromText(document.dump());
    // Stops here on an empty list, since front() below needs an element.
    ASSERT_EQ(AdAssets::Faults().size(), 1u);
    // Position 0 means that the message must begin with the expected text, field path first; more
    // may follow it.
    EXPECT_EQ(AdAssets::Faults().front().find(c.fault), 0u) << AdAssets::Faults().front();
    EXPECT_TRUE(log.ContainsFragment(c.fault));
    ASSERT_NE(AdAssets::Unit("good"), nullptr);
    EXPECT_EQ(AdAssets::Unit("good")->Id(), "good-id");
  }
}

TEST_F(AdAssetsTest, TheRemoteKeysReplaceTheIntervalAndTheFloorsWhetherBoundBeforeOrAfterTheFetch) {
  // The remote interval, 45, differs from the 30 in the document below, so reading 45 proves that
  // the remote value arrived.
  fakes.remoteConfig->remote = {{"interstitialAds_Interval", "45"}, {"floors_key", R"({"scriptDataAllCountry": {}})"}};
  for (const bool boundAfterFetch : {false, true}) {
    SCOPED_TRACE(boundAfterFetch ? "bound after the fetch" : "bound before the fetch");
    // The flags used below are static and would carry over from the first pass; starting afresh
    // makes the second pass wait for its own fetch.
    Vantor::Static::Reset();
    AdAssets::LoadFromText(R"({"adsInterval": {"value": 30, "remoteKey": "interstitialAds_Interval"},
      "units": {"fallback": {"network": 1, "type": 2, "id": "f"}},
      "scripts": {"floors": {"kind": "SuperAdsScriptRewarded", "fallbackUnit": "fallback", "remoteKey": "floors_key"}}})");
    ASSERT_EQ(AdAssets::Faults(), std::vector<std::string>{});
    Vantor::RemoteConfig::RemoteConfig remote;
    // In this pass the keys are bound before any value has arrived, so the fetch has to update
    // variables that are already bound. In the other pass binding itself has to pick up the
    // fetched values.
    if (!boundAfterFetch) AdAssets::BindRemoteKeys(remote);
    Vantor::Static::IsFirebaseReady = true;
    remote.Start();
    // The limit turns a fetch that never completes into a failure here instead of an endless wait.
    ASSERT_TRUE(eng::FrameRunner::RunUntil([] { return Vantor::Static::IsRemoteConfigFetch.load(); }, 100));
    if (boundAfterFetch) AdAssets::BindRemoteKeys(remote);
    EXPECT_EQ(AdAssets::AdsInterval().Value(), 45);
    ASSERT_NE(AdAssets::RemoteFloors("floors"), nullptr);
    // The floors are compared as the raw JSON text, so the spacing has to match the remote string
    // too.
    EXPECT_EQ(AdAssets::RemoteFloors("floors")->Value(), R"({"scriptDataAllCountry": {}})");
  }
}

TEST_F(AdAssetsTest, TheSettingsAssetReadsEveryFieldAndRefusesAWrongOneByName) {
  test::TempFolder folder{"ad-settings"};
  // Leaves out adCheckingInterval on purpose; the last check of this group expects its default of
  // 10.
  folder.Write("AdSettings.json", R"({"adLoadingInterval": 4, "gdpr": false, "admobDevicesTest": ["A", "B"],
    "appOpenMinBackgroundSeconds": 12})");
  eng::Paths::SetAssetDir(folder.Path());
  // The unload follows the change of folder, so the next getter reads the file written above.
  AdSettings::Unload();
  EXPECT_FLOAT_EQ(AdSettings::AdLoadingInterval(), 4);
  EXPECT_FALSE(AdSettings::Gdpr());
  EXPECT_EQ(AdSettings::AdmobDevicesTest(), (std::vector<std::string>{"A", "B"}));
  EXPECT_FLOAT_EQ(AdSettings::AppOpenMinBackgroundSeconds(), 12);
  EXPECT_FLOAT_EQ(AdSettings::AdCheckingInterval(), 10) << "a field left out keeps its default";

  // The interval of 4 is valid here, yet 10 is expected below: one bad field discards the good
  // ones with it.
  folder.Write("AdSettings.json", R"({"adLoadingInterval": 4, "currentNetwork": 9})");
  AdSettings::Unload();
  // Starts before the first getter, which is what triggers the read and its message.
  eng::LogCapture log;
  EXPECT_FLOAT_EQ(AdSettings::AdLoadingInterval(), 10) << "a malformed asset gives the defaults, whole";
  EXPECT_TRUE(log.ContainsFragment("currentNetwork"));
  // The asset folder is a static setting that outlasts the test, while the temporary folder does
  // not. The checks above are EXPECTs, so a failed one still lets this line run.
  eng::Paths::SetAssetDir({});
}

}  // namespace
}  // namespace adtest
