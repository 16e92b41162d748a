// The facade's gates and answers: the interstitial interval, readiness and missing pieces, the
// one answer every show request gets, the app-open rules on resume, and the banner's hide.
#include <cfloat>

#include "AdFacadeFixture.h"

namespace adtest {
namespace {

class FacadeTest : public AdFacadeTest {
 protected:
  void SetUp() override {
    AdFacadeTest::SetUp();
    Frames(4);  // the clock away from zero, so "seconds ago" reads as it says
  }
  // Built together with the fixture, before SetUp runs, and straight through units.Make, so these
  // four units are made without AdAssets and its unit maker.
  DefaultScripts scripts{units};
};

struct IntervalCase {
  const char* name;
  float lastShowSecondsAgo;  // < 0: no ad shown since launch
  int interval;
  bool ready;
  bool expected;
  const char* log;  // the line the refusal writes, or null
};

// The last case is both too early and unloaded and still expects the Interval line, which pins the
// order of the two checks. The third waits 30 seconds for an interval of 30 and passes, so the
// limit itself counts as over.
TEST_F(FacadeTest, TheInterstitialGateWeighsTheIntervalThenReadiness) {
  const IntervalCase cases[] = {
      {"first request after launch", -1, 30, true, true, nullptr},
      {"inside the interval", 10, 30, true, false, "Interval"},
      {"the interval just over", 30, 30, true, true, nullptr},
      {"interval of zero", 0, 0, true, true, nullptr},
      {"interval over, no ad loaded", 40, 30, false, false, nullptr},
      {"inside the interval, no ad loaded", 5, 30, false, false, "Interval"},
  };
  CreateFacade(scripts.Slots());
  for (const IntervalCase& c : cases) {
    SCOPED_TRACE(c.name);
    AdStatic::Reset();
    // The facade was created once with a pointer to this variable, so a new value reaches it
    // without building another facade.
    adsInterval.SetValue(c.interval);
    // A negative value skips the time stamp and leaves the state AdStatic::Reset gave, while 0
    // stamps a show and asks for no wait. For 10 the wait is 40 frames of 0.25 seconds.
    if (c.lastShowSecondsAgo >= 0) {
      AdStatic::SetTimeShowAds();
      Seconds(c.lastShowSecondsAgo);
    }
    scripts.interstitialUnit->ready = c.ready;
    eng::LogCapture log;
    EXPECT_EQ(Advertising::CanShowInterstitial(), c.expected);
    if (c.log) {
      EXPECT_TRUE(log.ContainsFragment(c.log));
    }
  }
}

// The counters run through both halves: each refused request adds one, so closes and fails go to 1
// and then 2, while claims must stay 0.
TEST_F(FacadeTest, MissingPiecesRefuseEveryRequestButStillAnswerItsCaller) {
  eng::LogCapture log;
  int closes = 0, fails = 0, claims = 0;
  // No facade at all.
  EXPECT_FALSE(Advertising::CanShowInterstitial());
  EXPECT_FALSE(Advertising::CanShowRewarded());
  Advertising::ShowInterstitialAd({}, [&] { ++closes; }, 0, "p");
  Advertising::ShowRewardedAd({}, [&] { ++claims; }, [&] { ++fails; }, 0, "p");
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(fails, 1);
  // A facade without scripts.
  CreateFacade({});
  log.Clear();
  Advertising::ShowInterstitialAd({}, [&] { ++closes; }, 0, "p");
  Advertising::ShowRewardedAd({}, [&] { ++claims; }, [&] { ++fails; }, 0, "p");
  Advertising::ShowBanner();
  Advertising::ShowAppOpenAd();
  EXPECT_EQ(closes, 2);
  EXPECT_EQ(fails, 2);
  EXPECT_EQ(claims, 0);
  for (const char* line : {"Interstitial Ads Script is null", "Rewarded Ads Script is null", "Banner Ads Script is null",
                           "App Open Ads Script is null"})
    EXPECT_TRUE(log.ContainsFragment(line)) << line;
}

TEST_F(FacadeTest, ARefusedInterstitialClosesBeforeTheCallReturnsAndRaisesNoShowingEvent) {
  CreateFacade(scripts.Slots());
  std::vector<bool> showingEvents;
  AdStatic::RegisterAdsShowingEvent([&](bool showing) { showingEvents.push_back(showing); });
  int closes = 0;
  // The unit's ready flag starts false and no frame runs before the check, so the close has to
  // arrive inside this call, not through the unit's own close a frame later.
  Advertising::ShowInterstitialAd({}, [&] { ++closes; }, 0, "ingame_to_endgame");  // nothing loaded
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(showingEvents.empty());
  EXPECT_EQ(scripts.interstitialUnit->shows, 0);
}

TEST_F(FacadeTest, AnInterstitialShownAfterItsDelayTellsTheShowingListenersAndClosesOnce) {
  CreateFacade(scripts.Slots());
  std::vector<bool> showingEvents;
  AdStatic::RegisterAdsShowingEvent([&](bool showing) { showingEvents.push_back(showing); });
  scripts.interstitialUnit->ready = true;
  eng::LogCapture log;
  int displayed = 0, closes = 0;
  Advertising::ShowInterstitialAd([&] { ++displayed; }, [&] { ++closes; }, 1.0f, "ingame_to_endgame");
  EXPECT_EQ(showingEvents, std::vector<bool>{true});
  // Two frames are 0.5 seconds of the 1 second delay; the three further ones below reach 1.25
  // seconds and so pass it.
  Frames(2);
  EXPECT_EQ(scripts.interstitialUnit->shows, 0) << "the delay is not over";
  Frames(3);
  ASSERT_EQ(scripts.interstitialUnit->shows, 1);
  EXPECT_EQ(scripts.interstitialUnit->placements.back(), "ingame_to_endgame");
  scripts.interstitialUnit->Display();
  EXPECT_EQ(displayed, 1);
  EXPECT_TRUE(log.ContainsFragment("Interstitial Displayed"));
  scripts.interstitialUnit->Close();
  EXPECT_EQ(closes, 0) << "the close comes a frame later";
  Frames(1);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(showingEvents, (std::vector<bool>{true, false}));
  // Readiness was set by hand, without a load, so the count starts from 0 and the one load is the
  // script's own.
  EXPECT_EQ(scripts.interstitialUnit->loads, 1) << "the script loads the next ad after the close";
}

TEST_F(FacadeTest, AnInterstitialThatStopsBeingReadyDuringTheDelayStillCloses) {
  CreateFacade(scripts.Slots());
  scripts.interstitialUnit->ready = true;
  int closes = 0;
  Advertising::ShowInterstitialAd({}, [&] { ++closes; }, 1.0f, "p");
  // The request was made while the unit was ready; dropping the flag now means the end of the
  // delay meets an empty unit. Two seconds cover the 1 second delay and the frame a unit's close
  // may take.
  scripts.interstitialUnit->ready = false;
  Seconds(2);
  EXPECT_EQ(closes, 1);
}

enum class RewardedEnd { CompletedThenClosed, ClosedEarly, DisplayFailed, NotReady, ClosedTwice };

struct RewardedCase {
  const char* name;
  RewardedEnd end;
  int claims, fails;
};

TEST_F(FacadeTest, ARewardedShowAnswersOnceAndGrantsOnlyARewardEarnedBeforeTheClose) {
  const RewardedCase cases[] = {
      {"countdown completed, then closed", RewardedEnd::CompletedThenClosed, 1, 0},
      {"closed before the countdown", RewardedEnd::ClosedEarly, 0, 1},
      {"failed on screen", RewardedEnd::DisplayFailed, 0, 1},
      {"no ad loaded", RewardedEnd::NotReady, 0, 1},
      {"the close reported twice", RewardedEnd::ClosedTwice, 1, 0},
  };
  CreateFacade(scripts.Slots());
  FakeAdUnit& unit = *scripts.rewardedUnit;
  for (const RewardedCase& c : cases) {
    SCOPED_TRACE(c.name);
    unit.ready = c.end != RewardedEnd::NotReady;
    int claims = 0, fails = 0;
    Advertising::ShowRewardedAd({}, [&] { ++claims; }, [&] { ++fails; }, 0, "booster_undo");
    // A unit's Show clears its claim and skip callbacks, so the new ones can be attached only
    // after it; the show must therefore have happened before the test ends it.
    Frames(1);
    switch (c.end) {
      case RewardedEnd::CompletedThenClosed: unit.Close(true); break;
      case RewardedEnd::ClosedEarly: unit.Close(false); break;
      case RewardedEnd::DisplayFailed: unit.FailDisplay(); break;
      case RewardedEnd::NotReady: break;
      case RewardedEnd::ClosedTwice:
        unit.Close(true);
        // The first close ran the claim but left the skip callback in place, so this one really
        // reports a skip. The facade must ignore it: claims stays 1 and fails 0.
        unit.Close(false);
        break;
    }
    // Long enough for the unit's close, which follows a frame after the claim, skip or failure, so
    // a second answer to the caller would be counted.
    Frames(3);
    EXPECT_EQ(claims, c.claims);
    EXPECT_EQ(fails, c.fails);
  }
}

struct ResumeCase {
  const char* name;
  bool blocked;
  double secondsAway;
  int shows;  // app-open shows the resume brings
};

TEST_F(FacadeTest, AResumeShowsAnAppOpenAdOnlyAfterLongEnoughAwayAndNeverWhileBlocked) {
  const ResumeCase cases[] = {
      {"long enough away", false, 45, 1},
      {"exactly the minimum", false, 30, 1},
      {"a quick switch of windows", false, 5, 0},
      {"back from an ad", true, 45, 0},
      {"back from an ad after a quick switch", true, 5, 0},
  };
  CreateFacade(scripts.Slots());
  FakeAdUnit& unit = *scripts.appOpenUnit;
  for (const ResumeCase& c : cases) {
    SCOPED_TRACE(c.name);
    unit.shows = 0;
    unit.ready = true;
    AdStatic::BlockAppOpen(c.blocked);
    // Moves the background clock without running frames, so the game's own time stands still while
    // the player is away. The fixture's minimum is 30 seconds: 30 passes, 5 does not.
    AwayFor(c.secondsAway);
    EXPECT_EQ(unit.shows, 0) << "the ad waits a frame after the resume";
    Frames(1);
    EXPECT_EQ(unit.shows, c.shows);
    EXPECT_FALSE(AdStatic::IsBlockingAppOpen()) << "every resume uses the block up";
  }
}

TEST_F(FacadeTest, ATripOutsideTheGameBlocksTheNextAppOpenAdOnly) {
  CreateFacade(scripts.Slots());
  FakeAdUnit& unit = *scripts.appOpenUnit;
  unit.ready = true;
  Advertising::ExpectOutsideTrip();  // the rating flow
  Advertising::ExpectOutsideTrip();  // and the privacy page: blocks do not stack
  // Sixty seconds is above the 30 second minimum, so only the block can hold this ad back; the
  // same trip below, with the block spent, shows it.
  AwayFor(60);
  Frames(1);
  EXPECT_EQ(unit.shows, 0);
  AwayFor(60);
  Frames(1);
  EXPECT_EQ(unit.shows, 1);
}

TEST_F(FacadeTest, ShowingAnAppOpenAdWhileBlockedUsesTheBlockUp) {
  CreateFacade(scripts.Slots());
  scripts.appOpenUnit->ready = true;
  AdStatic::BlockAppOpen(true);
  eng::LogCapture log;
  Advertising::ShowAppOpenAd();
  EXPECT_TRUE(log.ContainsFragment("Show Fail: Block App Open"));
  EXPECT_FALSE(AdStatic::IsBlockingAppOpen());
  EXPECT_EQ(scripts.appOpenUnit->shows, 0);
  Advertising::ShowAppOpenAd();
  EXPECT_EQ(scripts.appOpenUnit->shows, 1);
}

TEST_F(FacadeTest, AHiddenBannerStaysHiddenThroughTheShowLoopUntilShownAgain) {
  CreateFacade(scripts.Slots());
  // FakeUnits::Make returns a FakeBannerUnit for the banner type, which makes this downcast valid.
  auto& banner = static_cast<FakeBannerUnit&>(*scripts.bannerUnit);
  scripts.banner->LoadAds();
  banner.AnswerLoad(true);
  Seconds(BannerAdsScriptDefault::kShowLoopSeconds + 1);
  ASSERT_TRUE(banner.IsBannerShowing()) << "the loop shows a loaded banner within its period";
  EXPECT_FLOAT_EQ(scripts.banner->BannerHeight().Value(), banner.height);

  Advertising::HideBanner();
  EXPECT_FALSE(banner.IsBannerShowing());
  // The fake still has its ad ready and would report 150, so the zero comes from the script, not
  // from the unit.
  EXPECT_FLOAT_EQ(scripts.banner->BannerHeight().Value(), 0);
  Seconds(3 * BannerAdsScriptDefault::kShowLoopSeconds);
  EXPECT_FALSE(banner.IsBannerShowing()) << "the loop must respect the hide";

  Advertising::ShowBanner();
  EXPECT_TRUE(banner.IsBannerShowing());
  EXPECT_FLOAT_EQ(scripts.banner->BannerHeight().Value(), banner.height);
}

}  // namespace
}  // namespace adtest
