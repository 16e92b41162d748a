#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdPlatformFixture.h"
#include "doubles/FakeAdNetwork.h"
#include "doubles/FakeServices.h"
#include "engine/core/Engine.h"
#include "platform/LocalServices.h"
#include "platform/ServicesFile.h"
#include "platform/local/LocalAdNetwork.h"

using platform::AdFormat;
using platform::AdNetworkKind;
using platform::Services;

namespace ad_platform_test {
namespace {

using StandInBundleTest = AdPlatformTest;

TEST_F(StandInBundleTest, TheServicesFileReachesTheStandInsOfEveryNetwork) {
  // Only AppLovin interstitials are configured, with no fill and no latency, so a difference
  // between the networks' answers shows that the settings reached the right one.
  const auto file = platform::ParseServicesFile(
      R"({"ads": {"applovin": {"interstitial": {"fill_rate": 0, "load_latency_ms": 0}}},
          "consent": {"required": true, "answer": "refuse"}, "seed": 3})",
      "services.json");
  ASSERT_TRUE(file.Ok()) << file.error;
  Services::Install(platform::MakeLocalServices(file.options));
  const Services& services = Services::Current();
  for (auto [network, kind] : {std::pair{services.admob, AdNetworkKind::Admob},
                               std::pair{services.applovin, AdNetworkKind::Applovin},
                               std::pair{services.fairbid, AdNetworkKind::Fairbid}}) {
    // The cast checks the type behind the interface; being an ASSERT, it also stops the test
    // before Kind is called on a null pointer.
    ASSERT_NE(dynamic_cast<platform::LocalAdNetwork*>(network.get()), nullptr) << platform::ToString(kind);
    EXPECT_EQ(network->Kind(), kind);
  }
  // Both networks write to one list. AdMob is asked first but answers last, so the order of the
  // entries tells their latencies apart.
  std::vector<std::string> answers;
  for (const auto& network : {services.admob, services.applovin})
    network->Load(AdFormat::Interstitial, "unit", {},
                  {[&answers] { answers.push_back("loaded"); }, [&answers](const std::string& e) { answers.push_back(e); }});
  eng::FrameRunner::RunSeconds(1);
  EXPECT_EQ(answers, (std::vector<std::string>{"No fill", "loaded"})) << "AppLovin's answers at once, AdMob's after 500 ms";

  bool done = false;
  services.consent->RequestInfoUpdate({}, [&](const std::string&) {
    services.consent->LoadAndShowFormIfRequired([&](const std::string&) { done = true; });
  });
  eng::FrameRunner::Run(3);
  EXPECT_TRUE(done);
  // This needs both consent settings from the file: with no form required, or with a consenting
  // answer, it would be true.
  EXPECT_FALSE(services.consent->CanRequestAds());
}

TEST_F(StandInBundleTest, ABundleWithoutNetworksGetsStandInsAndAFakeReplacesOnlyItsOwn) {
  Services::Install({.haptics = std::make_shared<doubles::FakeHaptics>()});
  ASSERT_NE(dynamic_cast<platform::LocalAdNetwork*>(Services::Current().admob.get()), nullptr);
  auto admob = doubles::FakeAdNetwork::Install(AdNetworkKind::Admob);
  EXPECT_EQ(Services::Current().admob, admob);
  EXPECT_NE(dynamic_cast<platform::LocalAdNetwork*>(Services::Current().applovin.get()), nullptr);

  // The fake bundle carries a fake of each network; one installed on top replaces only its own.
  auto fakes = doubles::FakeServices::Install();
  EXPECT_EQ(Services::Current().applovin, fakes.applovin);
  auto fairbid = doubles::FakeAdNetwork::Install(AdNetworkKind::Fairbid);
  EXPECT_EQ(Services::Current().fairbid, fairbid);
  EXPECT_EQ(Services::Current().admob, fakes.admob);
  EXPECT_EQ(Services::Current().analytics, fakes.analytics) << "the other fakes stay";
}

// The fake network: answers later, one script per unit id, every call recorded.
TEST_F(StandInBundleTest, TheFakeNetworkFollowsEachUnitsScript) {
  doubles::FakeAdNetwork network(AdNetworkKind::Applovin);
  network.Script("empty") = doubles::FakeAdUnitScript::NoFill();
  network.Script("manual") = doubles::FakeAdUnitScript::NeverAnswers();
  network.Script("stuck") = doubles::FakeAdUnitScript::NeverCloses().Paying(0.01);
  std::vector<std::string> heard;
  // The unit name is copied into the callbacks because they run in a later frame, when the
  // parameter is gone.
  auto load = [&](const std::string& unit) {
    network.Load(AdFormat::Rewarded, unit, {},
                 {[&heard, unit] { heard.push_back(unit + " loaded"); },
                  [&heard, unit](const std::string& e) { heard.push_back(unit + " " + e); }});
  };
  // The unit "full" has no script and gets the default, a load that succeeds.
  for (const char* unit : {"full", "empty", "manual", "stuck"}) load(unit);
  EXPECT_TRUE(heard.empty());
  eng::FrameRunner::Run(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"full loaded", "empty No fill", "stuck loaded"}));
  EXPECT_EQ(network.PendingLoads(), 1);
  // Answers the waiting load at once, without a frame, and returns how many loads it answered.
  EXPECT_EQ(network.AnswerLoads("manual", true), 1);
  EXPECT_TRUE(network.IsReady(AdFormat::Rewarded, "manual"));

  heard.clear();
  platform::AdShowCallbacks callbacks;
  callbacks.onDisplayed = [&] { heard.push_back("displayed"); };
  callbacks.onPaid = [&](const platform::AdRevenue&) { heard.push_back("paid"); };
  callbacks.onRewardEarned = [&] { heard.push_back("reward"); };
  callbacks.onClosed = [&] { heard.push_back("closed"); };
  network.Show(AdFormat::Rewarded, "stuck", "shop", callbacks);
  eng::FrameRunner::Run(100);
  EXPECT_EQ(heard, (std::vector<std::string>{"displayed", "paid"}));
  EXPECT_TRUE(network.IsShowing("stuck"));
  // Close delivers the reward and the close inside the call and returns whether an ad was open,
  // hence false the second time.
  EXPECT_TRUE(network.Close("stuck"));
  EXPECT_EQ(heard, (std::vector<std::string>{"displayed", "paid", "reward", "closed"}));
  EXPECT_FALSE(network.Close("stuck"));
  // The four requests count whatever their outcome; answering "manual" by hand adds none.
  EXPECT_EQ(network.Count("load"), 4);
  EXPECT_EQ(network.Placements(AdFormat::Rewarded), std::vector<std::string>{"shop"});
}

}  // namespace
}  // namespace ad_platform_test
