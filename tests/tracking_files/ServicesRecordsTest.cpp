// What reaches the record files from the services' side: ad revenue in both files, the revenue
// threshold event, the returning player's identity and user properties, and a run whose
// analytics backend never becomes ready.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TrackingFilesFixture.h"
#include "engine/core/Log.h"
#include "platform/LocalServices.h"
#include "platform/ServicesFile.h"
#include "playerdata/PersistentData.h"
#include "tracking/analytics/AppTracking.h"
#include "tracking/analytics/FirebaseTracking.h"
#include "tracking/remote/RemoteConfigControl.h"
#include "ui/panels/UiMenu.h"

namespace tracking_files {
namespace {

using Strings = std::vector<std::string>;
using Vantor::Tracking::AppTracking;

// The arguments of one TrackRevenue call, in the order the call takes them.
struct Impression {
  const char* platform;
  double usd;
  const char* network;
  const char* unit;
  const char* format;
  const char* placement;
  const char* networkPlacement;
};

// Builds the parameter part of an expected event, with a leading space so the event name can go
// straight in front. The platform text is passed separately because analytics receives it in
// capitals: "applovin" arrives as "APPLOVIN". The network placement is left out, as the event
// doesn't carry it.
std::string ImpressionParams(const Impression& i, const char* platformText) {
  return std::string(" ad_platform=") + platformText + " currency=usd value=" + [&] {
    char text[32];
    // %g drops trailing zeros, giving 0.0025 where std::to_string would give 0.002500.
    std::snprintf(text, sizeof text, "%g", i.usd);
    return std::string(text);
  }() + " ad_unit_name=" + i.unit + " ad_network=" + i.network + " ad_format=" + i.format + " placement=" + i.placement;
}

TEST_F(TrackingFilesTest, AnAdImpressionsRevenueReachesAttributionWithItsFormatAndAnalyticsWithItsPlacement) {
  StartGame();
  // Revenue reported before the attribution tracker starts is held back, so the test waits for the
  // start and only then takes its two starting positions.
  WaitForAttributionStart();
  const size_t before = Sent().size();
  const size_t attributionBefore = Attribution().size();
  struct Case {
    Impression impression;
    const char* platformText;  // as analytics receives it
    // Whether a second event, ad_impression, follows paid_ad_impression. It is false only for the
    // AdMob ad that came through the other mediation.
    bool countsAsAdImpression;
    std::string attribution;
  };
  // In the attribution text, placement holds the ad format, not the game's own placement. The last
  // case shows that an empty placement is still sent to analytics, as a parameter without a value.
  const std::vector<Case> cases = {
      {{"ADMOB", 0.0025, "Admob", "ca-app-pub-1/2", "Interstitial", "ingame_to_endgame", ""}, "ADMOB", true,
       "revenue source=admob_sdk revenue=0.0025 currency=USD network=Admob unit=ca-app-pub-1/2 placement=Interstitial"},
      // Served by AdMob through the other mediation for a unit not listed as AdMob's own.
      {{"APPLOVIN", 0.001, "Google AdMob", "max-7", "Rewarded_Video", "reward_skiplevel", "ca-app-pub-9/9"}, "APPLOVIN",
       false,
       "revenue source=applovin_max_sdk revenue=0.001 currency=USD network=Google AdMob unit=max-7 "
       "placement=Rewarded_Video"},
      {{"applovin", 0.002, "AppLovin", "max-8", "Banner", "", ""}, "APPLOVIN", true,
       "revenue source=applovin_max_sdk revenue=0.002 currency=USD network=AppLovin unit=max-8 placement=Banner"},
  };
  Strings expectedEvents, expectedAttribution;
  for (const Case& c : cases) {
    const Impression& i = c.impression;
    AppTracking::TrackRevenue(i.platform, i.usd, i.network, i.unit, i.format, i.placement, i.networkPlacement);
    expectedEvents.push_back("paid_ad_impression" + ImpressionParams(i, c.platformText));
    if (c.countsAsAdImpression) expectedEvents.push_back("ad_impression" + ImpressionParams(i, c.platformText));
    expectedAttribution.push_back(c.attribution);
  }
  // The threshold event is in the filter although none is expected, so one sent too early would
  // show up. The amounts sum to 0.0055, and the threshold is 0.01.
  EXPECT_EQ(SentTexts({"paid_ad_impression", "ad_impression", "ad_revenue_with_threshold"}, before), expectedEvents)
      << "the three add up to less than the threshold";
  EXPECT_EQ(Attribution(attributionBefore), expectedAttribution);
}

// The total runs 0.004, 0.008, 0.012, which sends the event and starts again from zero. The sixth
// impression sends the second event, and the seventh leaves 0.004 waiting.
TEST_F(TrackingFilesTest, TheRevenueThresholdEventIsSentOnceEachTimeTheRunningTotalReachesIt) {
  StartGame();
  const size_t before = Sent().size();
  // The threshold is 0.01 US dollars: every third impression of 0.004 reaches it.
  for (int impression = 0; impression < 7; ++impression)
    AppTracking::TrackRevenue("ADMOB", 0.004, "Admob", "ca-app-pub-1/2", "Interstitial", "ingame_to_endgame", "");
  std::vector<std::string> names;
  std::vector<double> totals;
  const std::vector<SentEvent> sent = Sent();
  for (size_t i = before; i < sent.size(); ++i) {
    // Each of these impressions also sends ad_impression, which is left out to keep the sequence
    // short. Any other event name is kept and would break the comparison below.
    if (sent[i].name == "ad_impression") continue;
    names.push_back(sent[i].name);
    if (sent[i].name == "ad_revenue_with_threshold") {
      EXPECT_EQ(sent[i].params.size(), 2u);
      // Parameters are checked by position: the currency first, then the total.
      EXPECT_EQ(sent[i].params.at(0), (std::pair<std::string, std::string>{"currency", "usd"}));
      totals.push_back(std::atof(sent[i].params.at(1).second.c_str()));
    }
  }
  const std::string paid = "paid_ad_impression", threshold = "ad_revenue_with_threshold";
  // Seven paid impressions and two threshold events, each directly after the impression that
  // reached the threshold.
  EXPECT_EQ(names, (Strings{paid, paid, threshold, paid, paid, paid, threshold, paid, paid}));
  ASSERT_EQ(totals.size(), 2u);
  // The total is reported as 0.012, not cut to 0.01. Both totals being equal shows that the 0.002
  // above the threshold isn't carried into the next round.
  for (double total : totals) EXPECT_NEAR(total, 0.012, 1e-6) << "the whole total, reported once";
  // Reported before the attribution tracker started (two seconds after launch): they waited.
  WaitForAttributionStart();
  // One record per impression: none was lost while waiting, and the threshold events add none of
  // their own.
  EXPECT_EQ(Attribution().size(), 7u);
}

// A device whose processor name is longer than a user property may be, with a character of two
// bytes standing across the limit.
class LongNamedDevice : public platform::LocalDeviceInfo {
 public:
  // The second middle dot is character 35 but takes bytes 36 and 37 in UTF-8. Cutting at 36 bytes
  // would split it, while cutting at 36 characters keeps the dot and the space after it.
  static constexpr const char* kChip = "Kryo 585 Octa-core \u00b7 ARMv8 rev 12 \u00b7 2.84 GHz \u00b7 big.LITTLE";
  LongNamedDevice() : LocalDeviceInfo(0) {}
  std::string ProcessorType() override { return kChip; }
};

TEST_F(TrackingFilesTest, AReturningPlayerKeepsTheIdsAndTheLevelPropertyAndTheDevicePropertiesAreCutToTheLimit) {
  // Both runs share this one device, so the properties expected of the second run can be read from
  // it.
  const auto device = std::make_shared<LongNamedDevice>();
  platform::Services::Install(WithAdNetworks({.device = device}));
  StartGame();
  ASSERT_TRUE(WaitUntilPlaying());
  PlayToWin();
  const std::vector<SentEvent> firstRun = Sent();
  ASSERT_FALSE(firstRun.empty());
  // The number of events in the first run is also the index of the first event the second run will
  // add.
  const size_t before = firstRun.size();

  RestartProcess();
  // Services are installed again after the restart and before the game starts, so the second run
  // also sees the long chip name.
  platform::Services::Install(WithAdNetworks({.device = device}));
  StartGame();  // the menu: a returning player
  ASSERT_TRUE(game_->RunUntil([] { return nUI::UiMenu::gInstance->IsShow; }, 600));
  Tap(nUI::UiMenu::gInstance->btnSetting);
  const std::vector<SentEvent> sent = Sent();
  ASSERT_GT(sent.size(), before);
  // The first event after the restart must be the click itself, so reaching the menu may send
  // nothing before it.
  const SentEvent& click = sent[before];
  EXPECT_EQ(click.name, "click_button");
  EXPECT_FALSE(click.clientId.empty());
  EXPECT_EQ(click.clientId, firstRun.front().clientId);
  EXPECT_EQ(click.userId, firstRun.front().userId);
  // The capacity is compared with itself, so only its presence is checked: if it is missing, the
  // "?" entry makes the maps differ. Comparing whole maps also rules out extra properties.
  const std::map<std::string, std::string> expected = {
      {"device_capacity", click.userProperties.count("device_capacity") ? click.userProperties.at("device_capacity") : "?"},
      {"device_chip", "Kryo 585 Octa-core \u00b7 ARMv8 rev 12 \u00b7 "},  // 36 characters
      {"device_dpi", "0"},
      {"device_ram", std::to_string(device->MemoryMegabytes())},
      {"status_internet", "_0"},
      {"unlock_level", "1"},
  };
  EXPECT_EQ(click.userProperties, expected);
}

// The services file decides what the analytics backend's dependency check answers. With a
// remote-configuration template that changes a value, a backend that is ready sends and fetches;
// one whose check fails sends nothing in the whole run, says so once, and keeps the defaults,
// while the game plays on.
TEST_F(TrackingFilesTest, ABackendWhoseDependenciesAreMissingGetsNothingAndLeavesTheRemoteDefaults) {
  struct Case {
    const char* status;
    bool ready;
  };
  // Read from a fresh defaults object, so the test follows a changed default. The template's 11
  // has to differ from it for the two cases to be told apart.
  const int defaultValue = nTracker::RemoteConfigDefaults{}.minLevelShowForceAds;
  // The ready backend runs first and raises the setting to 11, so the second run also needs that
  // value to be back at its default.
  for (const Case c : {Case{"Available", true}, Case{"UnavailableMissing", false}}) {
    // Each case gets a data folder of its own, so the failing run starts as a new player and its
    // record count can't include events of the ready run.
    dataDir_ = folder_->Folder(c.status);
    RestartProcess();
    const auto remote = folder_->Write(std::string(c.status) + "-remote.json",
                                       R"({"parameters": {"minLevelShowForceAds": )"
                                       R"({"defaultValue": {"value": "11"}, "valueType": "NUMBER"}}})");
    // The services file names the template by its full path, so the template is written first.
    const auto services = folder_->Write(std::string(c.status) + "-services.json",
                                         R"({"firebase": {"dependency_status": ")" + std::string(c.status) +
                                             R"("}, "remote_config": {"template": ")" + remote.string() + R"("}})");
    const platform::ServicesFile file = platform::ReadServicesFile(services);
    ASSERT_TRUE(file.Ok()) << file.error;
    platform::Services::Install(WithAdNetworks(platform::MakeLocalServices(file.options)));
    // Capturing begins before the game starts, so an error logged during startup is counted too.
    eng::LogCapture log;
    StartGame();
    ASSERT_TRUE(WaitUntilPlaying()) << c.status;
    PlayToWin();
    game_->StepSeconds(3.0f);
    size_t dependencyErrors = 0;
    // Each matching record adds one, so a message repeated during the run would push the count
    // past the single one allowed below.
    for (const eng::LogRecord& record : log.Records())
      dependencyErrors += record.message.find("Could not resolve all Firebase dependencies: UnavailableMissing") !=
                          std::string::npos;
    std::vector<std::string> faults;
    // Reading also collects format faults, which must be empty in both cases, even when nothing
    // was sent.
    const size_t sent = ReadAnalytics(AnalyticsFile(), faults).size();
    EXPECT_EQ(faults, std::vector<std::string>{}) << c.status;
    if (c.ready) {
      EXPECT_GT(sent, 0u);
      EXPECT_EQ(nTracker::RemoteConfigControl::minLevelShowForceAds, 11) << "the template was fetched";
      EXPECT_EQ(dependencyErrors, 0u);
      continue;
    }
    // No sent events alone could mean that none were raised; the queue check rules that out.
    EXPECT_EQ(sent, 0u) << "nothing reaches the service";
    EXPECT_GT(Vantor::Tracking::FirebaseTracking::QueuedItems(), 0u) << "the events wait";
    EXPECT_EQ(nTracker::RemoteConfigControl::minLevelShowForceAds, defaultValue);
    EXPECT_EQ(dependencyErrors, 1u);
    EXPECT_EQ(nController::PersistentData::PlayingLevel().Value(), 1) << "the level was played and won";
  }
}

}  // namespace
}  // namespace tracking_files
