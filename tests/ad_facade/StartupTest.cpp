// The facade's start-up: the consent step and its answers, the networks brought up once, and
// the staggered start of the four format scripts.
#include "AdFacadeFixture.h"
#include "engine/core/Time.h"

namespace adtest {
namespace {

class StartupTest : public AdFacadeTest {
 protected:
  // Built on the fixture's unit list, so the ids that FirstLoads looks up through units.made are
  // those of these four scripts' units.
  DefaultScripts scripts{units};

  // The game time of each unit's first load, or -1 while it has not loaded; the frames run
  // until `seconds` of game time have passed.
  std::map<std::string, double> FirstLoads(float seconds) {
    std::map<std::string, double> first;
    // Seeding with -1 rather than 0 tells "not loaded" from a load at time zero, and puts all four
    // ids in the map so that at() finds them even when nothing loaded.
    for (const auto& unit : {scripts.bannerUnit, scripts.interstitialUnit, scripts.rewardedUnit, scripts.appOpenUnit})
      first[unit->Id()] = -1;
    // The count supposes frames of 0.25 s: a call with 16 seconds runs 64 frames.
    const int frames = int(seconds / 0.25f);
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      // The times are read after the frame, so a load is dated to the end of the frame it happened
      // in. A later load leaves the entry alone, because it is no longer negative. A unit outside
      // the four would get an entry of 0 here and never a time.
      for (const auto& unit : units.made)
        if (unit->loads > 0 && first[unit->Id()] < 0) first[unit->Id()] = eng::Time::TimeSinceStart();
    }
    return first;
  }
};

TEST_F(StartupTest, WithoutConsentTheNetworksStartAtOnceAndTheFormatsOneSecondApartAfterTheLoadingWait) {
  // Set before the facade is created, since the wait is measured from creation.
  AdSettings::Instance().adLoadingInterval = 10;
  const double start = eng::Time::TimeSinceStart();
  CreateFacade(scripts.Slots());
  // No frame has run yet, so both networks must have been started inside CreateFacade. The
  // assertion also guards the indexing below.
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0].network, EAdNetwork::Applovin);
  EXPECT_EQ(started[1].network, EAdNetwork::Admob);
  EXPECT_TRUE(fakes.consent->calls.empty());

  // The last load is expected at 13 s with 1.2 s of slack, so 16 s leaves room for it.
  const auto first = FirstLoads(16);
  // Routines resume at the frame after their wait ends: a frame's slack on each step.
  EXPECT_NEAR(first.at("banner") - start, 10, 0.3);
  // The slack grows by 0.3 s a step because each wait can overrun by up to one 0.25 s frame and
  // the overruns add up: four waits lie before the app-open load, hence 1.2.
  EXPECT_NEAR(first.at("inter") - start, 11, 0.6);
  EXPECT_NEAR(first.at("reward") - start, 12, 0.9);
  EXPECT_NEAR(first.at("open") - start, 13, 1.2);
  EXPECT_NEAR(first.at("open") - first.at("banner"), 3, 1.0) << "app-open checks begin 3 s after the banner load";
}

TEST_F(StartupTest, TheNetworksReadinessFlagsRiseWhenEachNetworkAnswers) {
  CreateFacade(scripts.Slots());
  ASSERT_EQ(started.size(), 2u);
  EXPECT_FALSE(AdStatic::IsApplovinInitialized);
  EXPECT_FALSE(AdStatic::IsAdmobInitialized);
  // AdMob, second in start order, answers first: each flag has to follow its own network and not
  // the order of the starts.
  started[1].onReady();
  EXPECT_TRUE(AdStatic::IsAdmobInitialized);
  EXPECT_FALSE(AdStatic::IsApplovinInitialized);
  started[0].onReady();
  EXPECT_TRUE(AdStatic::IsApplovinInitialized);
}

struct ConsentCase {
  const char* name;
  std::string updateError, formError;
  bool canRequestAds;
  bool networksStart;
  // Null where the case expects no particular line; the log is then not checked.
  const char* log;
};

// Both failing cases keep canRequestAds true, so they show that an error alone is enough to hold
// the networks back.
TEST_F(StartupTest, TheConsentStepBringsTheNetworksUpOnlyWhenAdsMayBeRequested) {
  const ConsentCase cases[] = {
      {"consent given", "", "", true, true, nullptr},
      {"consent refused", "", "", false, false, nullptr},
      {"the update fails", "no connection", "", true, false, "Error consentError = no connection"},
      {"the form fails", "", "form broke", true, false, "Error consentError = form broke"},
  };
  AdSettings::Instance().gdpr = true;
  for (const ConsentCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's records build up over the whole test, so they are emptied for each case;
    // otherwise the first case's starts would make the refused case look started.
    started.clear();
    fakes.consent->calls.clear();
    fakes.consent->updateError = c.updateError;
    fakes.consent->formError = c.formError;
    fakes.consent->canRequestAds = c.canRequestAds;
    // Opened before the facade is created, because the consent step runs and logs during creation.
    eng::LogCapture log;
    Advertising& facade = CreateFacade({});
    EXPECT_EQ(fakes.consent->calls.front(), "update");
    EXPECT_EQ(!started.empty(), c.networksStart);
    EXPECT_EQ(facade.IsAdvertisingStarted(), c.networksStart);
    if (c.log) {
      EXPECT_TRUE(log.Contains(c.log));
    }
    // A facade still alive would make the next case's facade the duplicate, which starts nothing.
    eng::GetWorld().DestroyImmediate(facade.GetObject());
  }
}

TEST_F(StartupTest, ARepeatedConsentPassStartsNeitherTheNetworksNorTheLoaderAgain) {
  AdSettings::Instance().gdpr = true;
  Advertising& facade = CreateFacade(scripts.Slots());
  ASSERT_EQ(started.size(), 2u);
  Advertising::ShowGdprAgainEvent().Raise();
  // Called directly as well, so the guard is tried both through the event and through the method.
  facade.InitAdvertising();
  // The first two calls come from the start-up and the last two from the event. The exact list
  // also shows that the direct call added no consent request of its own.
  EXPECT_EQ(fakes.consent->calls, (std::vector<std::string>{"update", "form-if-required", "load", "show"}));
  EXPECT_EQ(started.size(), 2u);
  // Long enough for a second loading routine, had one been started, to reach its banner load.
  Seconds(30);
  EXPECT_EQ(scripts.bannerUnit->loads, 1) << "one loading routine, one banner load";

  Advertising::GdprResetEvent().Raise();
  EXPECT_EQ(fakes.consent->calls.back(), "reset");
}

TEST_F(StartupTest, ASecondFacadeGoesAndTheFirstStaysInCharge) {
  Advertising& first = CreateFacade(scripts.Slots());
  CreateFacade({});
  Frames(1);
  // The comparison is by address, so the first object itself must still be the registered one, not
  // a replacement.
  EXPECT_EQ(Advertising::Peek(), &first);
  EXPECT_EQ(started.size(), 2u) << "the duplicate starts nothing";
}

}  // namespace
}  // namespace adtest

namespace adtest {
namespace {

TEST_F(StartupTest, EachNetworkIsToldWhatTheSettingsSayForIt) {
  AdSettings& settings = AdSettings::Instance();
  settings.sdkKey = "key";
  settings.applovinEnableAgeRestrictedUser = true;
  settings.admobDevicesTest = {"DEVICE"};
  const platform::AdNetworkInitOptions applovin = NetworkOptions(EAdNetwork::Applovin);
  EXPECT_EQ(applovin.sdkKey, "key");
  EXPECT_TRUE(applovin.ageRestrictedUser);
  // The AdMob device list is already filled at this point, so an empty list here shows that it
  // does not leak into AppLovin's options.
  EXPECT_TRUE(applovin.testDeviceIds.empty());
  settings.admobEnableTestMode = false;
  EXPECT_TRUE(NetworkOptions(EAdNetwork::Admob).testDeviceIds.empty()) << "test devices only in test mode";
  settings.admobEnableTestMode = true;
  EXPECT_EQ(NetworkOptions(EAdNetwork::Admob).testDeviceIds, std::vector<std::string>{"DEVICE"});
  EXPECT_TRUE(NetworkOptions(EAdNetwork::Admob).sdkKey.empty()) << "the key goes to its own network only";
}

}  // namespace
}  // namespace adtest
