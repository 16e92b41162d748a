/*
 * Drives banners of the local ad network with a stepped clock and checks both the strip on screen
 * and the callbacks. A test loads and shows a banner, steps frames past the load latency, then
 * reads the presenter's record and the counters in BannerEvents. Banners() sets short timings, and
 * the seconds stepped in the tests follow from them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdPlatformFixture.h"
#include "engine/core/Engine.h"
#include "platform/local/LocalAdNetwork.h"

using platform::AdFormat;
using platform::AdNetworkKind;
using platform::BannerPosition;
using platform::LocalAdNetwork;
using platform::LocalAdOptions;

namespace ad_platform_test {
namespace {

// Ten-millisecond frames split the 100 ms load latency into ten steps, so stepping 0.15 s leaves
// five frames of margin after the ad is due.
constexpr float kFrame = 0.01f;
void RunSeconds(float seconds) { eng::FrameRunner::RunSeconds(seconds, kFrame); }

LocalAdOptions Banners() {
  LocalAdOptions options;
  options.Entry(std::nullopt, std::nullopt).loadLatencyMs = 100;
  options.bannerHeightPixels = 120;
  options.bannerRetrySeconds = 1;
  options.collapseAfterSeconds = 2;
  return options;
}

// The callbacks capture this, so the object must stay at its address while a network can still
// call them. For banners, onDisplayed and onClosed report a collapsible banner opening and
// folding, not an ordinary one coming on screen.
struct BannerEvents {
  int loaded = 0, failed = 0, paid = 0, expanded = 0, collapsed = 0, clicks = 0;
  platform::AdLoadCallbacks Load() {
    return {[this] { ++loaded; }, [this](const std::string&) { ++failed; }};
  }
  platform::AdShowCallbacks Show() {
    platform::AdShowCallbacks c;
    c.onPaid = [this](const platform::AdRevenue& revenue) {
      EXPECT_EQ(revenue.format, "Banner");
      ++paid;
    };
    c.onDisplayed = [this] { ++expanded; };
    c.onClosed = [this] { ++collapsed; };
    c.onClicked = [this] { ++clicks; };
    return c;
  }
};

using LocalBannerTest = AdPlatformTest;

TEST_F(LocalBannerTest, ABannerShowsOnceLoadedAndHidingKeepsItOffTheStripUntilShownAgain) {
  auto presenter = InstallPresenter();
  LocalAdNetwork admob(AdNetworkKind::Admob, Banners(), 1);
  BannerEvents events;
  // The wish to show is kept although no view exists yet: the load below puts the banner on screen
  // without a second ShowBanner.
  admob.ShowBanner("banner", events.Show());
  EXPECT_FALSE(admob.IsReady(AdFormat::Banner, "banner")) << "no view before a load";
  admob.Load(AdFormat::Banner, "banner", {}, events.Load(), BannerPosition::Top);
  EXPECT_TRUE(admob.IsReady(AdFormat::Banner, "banner")) << "the load made the view";
  EXPECT_EQ(admob.BannerHeight("banner"), 0) << "no height before the ad arrives";
  RunSeconds(0.15f);
  EXPECT_EQ(events.loaded, 1);
  EXPECT_EQ(admob.BannerHeight("banner"), 120);
  ASSERT_TRUE(presenter->bannerOnScreen);
  EXPECT_EQ(presenter->banners.back().network, "AdMob");
  EXPECT_EQ(presenter->banners.back().position, BannerPosition::Top);
  EXPECT_EQ(presenter->banners.back().heightPixels, 120);

  admob.HideBanner("banner");
  EXPECT_FALSE(presenter->bannerOnScreen);
  EXPECT_EQ(admob.BannerHeight("banner"), 0);
  admob.Load(AdFormat::Banner, "banner", {}, events.Load());
  RunSeconds(0.15f);
  EXPECT_FALSE(presenter->bannerOnScreen) << "a reload does not undo the hide";
  // The ad that loaded while hidden is paid for only now, which makes two: one for the first ad,
  // one for the reload.
  admob.ShowBanner("banner", events.Show());
  EXPECT_TRUE(presenter->bannerOnScreen);
  EXPECT_EQ(events.paid, 2) << "one impression per loaded ad, also across hide and show";
  admob.HideBanner("banner");
  admob.ShowBanner("banner", events.Show());
  EXPECT_EQ(events.paid, 2);

  // The callbacks have been handed over three times by now, yet one click counts once, so a later
  // ShowBanner replaces the earlier callbacks instead of adding to them.
  presenter->bannerClick();
  EXPECT_EQ(events.clicks, 1);
  admob.DestroyBanner("banner");
  EXPECT_FALSE(presenter->bannerOnScreen);
  EXPECT_FALSE(admob.IsReady(AdFormat::Banner, "banner"));
  EXPECT_EQ(admob.BannerHeight("banner"), 0);
}

TEST_F(LocalBannerTest, OneStripOnScreenTheLatestBannerTakesIt) {
  auto presenter = InstallPresenter();
  LocalAdNetwork admob(AdNetworkKind::Admob, Banners(), 1);
  LocalAdNetwork applovin(AdNetworkKind::Applovin, Banners(), 1);
  BannerEvents a, b;
  admob.Load(AdFormat::Banner, "a", {}, a.Load());
  admob.ShowBanner("a", a.Show());
  RunSeconds(0.15f);
  applovin.Load(AdFormat::Banner, "b", {}, b.Load());
  applovin.ShowBanner("b", b.Show());
  RunSeconds(0.15f);
  ASSERT_EQ(presenter->banners.size(), 2u);
  EXPECT_EQ(presenter->banners.back().network, "AppLovin MAX");
  admob.HideBanner("a");
  EXPECT_TRUE(presenter->bannerOnScreen) << "hiding a banner that lost the strip leaves the other on it";
  applovin.HideBanner("b");
  EXPECT_FALSE(presenter->bannerOnScreen);
}

TEST_F(LocalBannerTest, OnlyAppLovinRetriesAFailedBannerByItself) {
  for (AdNetworkKind kind : {AdNetworkKind::Applovin, AdNetworkKind::Admob}) {
    eng::Engine::Reset();
    LocalAdOptions options = Banners();
    options.Entry(std::nullopt, AdFormat::Banner).fillRate = 0;
    LocalAdNetwork network(kind, options, 1);
    BannerEvents events;
    network.Load(AdFormat::Banner, "banner", {}, events.Load());
    // With a 0.1 s load and a 1 s wait before each retry, four failures fit into 3.5 s and a fifth
    // does not; without retries the single load fails once.
    RunSeconds(3.5f);
    const bool retries = kind == AdNetworkKind::Applovin;
    EXPECT_EQ(events.failed, retries ? 4 : 1) << LocalAdNetwork::DisplayName(kind);
    network.DestroyBanner("banner");
    // Long enough for two more retries, had the timer outlived the banner.
    RunSeconds(3);
    EXPECT_EQ(events.failed, retries ? 4 : 1) << "a destroyed banner is not retried";
  }
}

TEST_F(LocalBannerTest, ACollapsibleBannerOpensExpandedAndCollapsesByItself) {
  LocalAdNetwork admob(AdNetworkKind::Admob, Banners(), 1);
  BannerEvents plain, collapsible;
  admob.ShowBanner("plain", plain.Show());
  admob.Load(AdFormat::Banner, "plain", {}, plain.Load());
  admob.ShowBanner("collapsible", collapsible.Show());
  admob.Load(AdFormat::Banner, "collapsible", {{"collapsible", "bottom"}}, collapsible.Load());
  RunSeconds(0.15f);
  EXPECT_EQ(collapsible.expanded, 1);
  EXPECT_EQ(collapsible.collapsed, 0);
  // The banner opens at about 0.1 s and folds 2 s later, near 2.1 s; this step takes the clock
  // from 0.15 s to 2.15 s.
  RunSeconds(2);
  EXPECT_EQ(collapsible.collapsed, 1);
  EXPECT_EQ(plain.expanded + plain.collapsed, 0);
}

}  // namespace
}  // namespace ad_platform_test
