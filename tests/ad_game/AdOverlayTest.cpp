// What a player sees of the test ads, on the real game: the full-screen ad's countdown, close
// button and reward, tapped through the real tap path; the banner strip the board and the
// screens leave room for; the consent form after the loading screen.
#include <optional>
#include <vector>

#include "engine/present/Camera.h"
#include "engine/present/ui/UIRect.h"
#include "gameplay/camera/CameraCoverBounds.h"
#include "tests/game/GameFixture.h"
#include "tests/support/CaptureFolder.h"
#include "ui/ads/AdOverlay.h"
#include "ui/ads/GameAdPresenter.h"

namespace {

using nUI::nAds::AdOverlay;
using platform::AdFormat;

// The callbacks hold a pointer to this object, so it must stay in place and outlive the ad it was
// given to.
struct AdAnswers {
  int rewards = 0, clicks = 0, closes = 0;
  platform::TestAdAnswers Callbacks() {
    return {[this] { ++rewards; }, [this] { ++clicks; }, [this] { ++closes; }};
  }
};

class AdOverlayTest : public testing_game::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    InstallPresenterAndQuietNetworks();
  }
  // The tests present their ads to the overlay themselves: the game's own ads find no fill, so
  // its banner does not take the strip.
  static void InstallPresenterAndQuietNetworks() {
    platform::LocalServiceOptions options;
    // The entry without network or format applies to all of them, and a fill rate of 0 makes their
    // loads fail.
    options.ads.Entry(std::nullopt, std::nullopt).fillRate = 0;
    platform::Services::Install(platform::MakeLocalServices(options));
    // Needed again after each process reset, which is why this is a static helper and not part of
    // SetUp alone.
    nUI::nAds::InstallAdPresenter();
  }
  platform::AdPresenter& presenter() { return *platform::CurrentAdPresenter(); }
  // Dereferences the live overlay, so it can be used only once a game has been opened.
  AdOverlay& overlay() { return *AdOverlay::gInstance; }
  // Goes through the game's tap path and returns false when the button cannot be tapped, so the
  // tests use it both to close an ad and to prove that the button is absent.
  bool TapClose() { return game_->TapButton(overlay().btnClose); }
};

// The countdown is 2 s: the first look comes at 1.5 s, before its end, and the second at 2.5 s,
// after it. The reward belongs to the countdown's end and not to the close, so the rewarded ad
// that never closes still grants one.
TEST_F(AdOverlayTest, AFullScreenAdOffersItsCloseAndItsRewardOnlyWhenTheCountdownEnds) {
  struct Case {
    const char* name;
    AdFormat format;
    bool closable;
    int rewards;  // once the countdown has ended
  } cases[] = {
      {"interstitial", AdFormat::Interstitial, true, 0},
      {"rewarded", AdFormat::Rewarded, true, 1},
      {"app-open", AdFormat::AppOpen, true, 0},
      {"rewarded that never closes", AdFormat::Rewarded, false, 1},
  };
  StartGame(false);
  for (const Case& c : cases) {
    // Fresh counters for each ad, so an answer sent to an earlier ad's callbacks cannot be counted
    // for this one.
    AdAnswers answers;
    presenter().PresentFullScreen({"AdMob", c.format, "reward_undo", "unit-1", 2.0f, c.closable}, answers.Callbacks());
    game_->StepSeconds(1.5f);
    EXPECT_TRUE(overlay().FullScreenShown()) << c.name;
    EXPECT_FALSE(overlay().CloseOffered()) << c.name << ": no close during the countdown";
    EXPECT_FALSE(TapClose()) << c.name << ": the close button is not on screen";
    EXPECT_EQ(answers.rewards, 0) << c.name;
    game_->StepSeconds(1.0f);
    EXPECT_EQ(answers.rewards, c.rewards) << c.name;
    EXPECT_EQ(overlay().CloseOffered(), c.closable) << c.name;
    if (c.closable) {
      ASSERT_TRUE(TapClose()) << c.name;
      game_->Step(3);
      EXPECT_FALSE(overlay().FullScreenShown()) << c.name;
      EXPECT_FALSE(TapClose()) << c.name << ": gone with the ad";
    } else {
      // By now 7.5 s have passed on a 2 s countdown, so an ad that closed itself late would be
      // noticed.
      game_->StepSeconds(5);
      EXPECT_TRUE(overlay().FullScreenShown()) << c.name << ": only the network can take it away";
      // Taking the ad away from outside is not a close by the player: closes stays 0 for this case
      // below.
      presenter().DismissFullScreen();
      game_->Step(1);
      EXPECT_FALSE(overlay().FullScreenShown()) << c.name;
    }
    EXPECT_EQ(answers.closes, c.closable ? 1 : 0) << c.name;
    // Checked a second time after the ad has gone, so a reward repeated at the close would fail
    // here.
    EXPECT_EQ(answers.rewards, c.rewards) << c.name << ": granted once";
  }
}

TEST_F(AdOverlayTest, TheAdNamesItsNetworkFormatAndPlacementAndReportsClicks) {
  StartGame(false);
  AdAnswers answers;
  presenter().PresentFullScreen({"AppLovin MAX", AdFormat::Interstitial, "ingame_to_endgame", "u", 1.0f, true},
                                answers.Callbacks());
  game_->Step(2);
  // The heading is one text holding all three names, so each is searched for as a part; the checks
  // do not fix its wording or order.
  const std::string heading = overlay().Heading();
  EXPECT_NE(heading.find("AppLovin MAX"), std::string::npos) << heading;
  EXPECT_NE(heading.find("Interstitial"), std::string::npos) << heading;
  EXPECT_NE(heading.find("ingame_to_endgame"), std::string::npos) << heading;
  ASSERT_TRUE(game_->TapButton(overlay().btnLearnMore));
  game_->Step(2);
  EXPECT_EQ(answers.clicks, 1);
  EXPECT_EQ(answers.closes, 0) << "a click keeps the ad on screen";
}

TEST_F(AdOverlayTest, AnAdPresentedFromTheCloseOfAnotherIsShownAfresh) {
  StartGame(false);
  AdAnswers second;
  AdAnswers first;
  platform::TestAdAnswers callbacks = first.Callbacks();
  // Replaces the counting callback, so the count is kept by hand. The second ad is presented from
  // inside the first one's close, and the overlay must not clear the new ad while it finishes
  // closing the old one.
  callbacks.onClosed = [&] {
    ++first.closes;
    presenter().PresentFullScreen({"AdMob", AdFormat::Rewarded, "reward_x2Coin", "u", 1.0f, true}, second.Callbacks());
  };
  presenter().PresentFullScreen({"AdMob", AdFormat::Interstitial, "ingame_replay", "u", 0.5f, true}, callbacks);
  // Just past the first ad's 0.5 s countdown, so its close button is there to tap.
  game_->StepSeconds(0.7f);
  ASSERT_TRUE(TapClose());
  game_->Step(3);
  EXPECT_EQ(first.closes, 1);
  EXPECT_TRUE(overlay().FullScreenShown());
  EXPECT_FALSE(overlay().CloseOffered()) << "the new ad counts down from its start";
  // Past the second ad's own 1 s countdown.
  game_->StepSeconds(1.2f);
  EXPECT_EQ(second.rewards, 1);
  // An interstitial grants nothing, and the second ad's reward must reach the second set of
  // callbacks.
  EXPECT_EQ(first.rewards, 0);
}

// Where the bottom of the board falls on screen, as a fraction of the screen height from the
// bottom edge, with the camera where its fit put it.
float BoardBottomOnScreen(const game::GameScene& scene) {
  const auto bounds = nCamera::CameraCoverBounds::gInstance->boundsProvider();
  const float halfHeight = scene.camera->OrthographicSize();
  const float cameraY = scene.camera->GetTransform().Position().y;
  const float boardBottom = bounds->center.y - bounds->extents.y;
  // The distance from the view's lower edge to the board's, over the view's full height. With a
  // half height of 10, a camera at y 0 and a board bottom at -7.6, this gives 2.4 / 20 = 0.12. A
  // negative result means that the board reaches below the screen.
  return (boardBottom - (cameraY - halfHeight)) / (2 * halfHeight);
}

TEST_F(AdOverlayTest, TheBoardAndTheScreensLeaveRoomForTheBannerAndTakeItBackWhenItGoes) {
  for (const auto& size : std::vector<std::pair<int, int>>{{540, 960}, {960, 540}}) {
    StartGame(true, size.first, size.second);
    ASSERT_TRUE(WaitUntilPlaying());
    game_->StepSeconds(1.5f);
    // Measured before the banner exists, as the value the board must return to at the end.
    const float withoutBanner = BoardBottomOnScreen(scene_);
    // 12% of the height: 115.2 pixels in portrait and 64.8 in landscape.
    const float bannerPixels = size.second * 0.12f;
    int clicks = 0;
    presenter().PresentBanner({"AdMob", "banner-unit", platform::BannerPosition::Bottom, bannerPixels},
                              [&clicks] { ++clicks; });
    // Gives the camera and the layout time to settle on the new room before they are measured.
    game_->StepSeconds(1.5f);
    EXPECT_NEAR(overlay().BannerScreenFraction(), 0.12f, 1e-3f);
    // A lower bound and not an equality, since the board may sit higher than the strip needs, as
    // its fit depends on the screen's shape.
    EXPECT_GE(BoardBottomOnScreen(scene_), 0.12f) << size.first << "x" << size.second << ": the board is above the strip";
    const auto strip = eng::RequireRect(*overlay().banner).ScreenRect();
    EXPECT_NEAR(strip.h, bannerPixels, 1.5f);
    // Screen rectangles count y from the top, so the strip's lower edge is y plus height.
    EXPECT_NEAR(strip.y + strip.h, float(size.second), 1.5f) << "at the bottom edge";
    ASSERT_TRUE(game_->TapButton(overlay().banner));
    game_->Step(2);
    EXPECT_EQ(clicks, 1);

    presenter().DismissBanner();
    game_->StepSeconds(1.5f);
    // Exact, unlike the check above: with no banner the fraction is zero and not a measured value.
    EXPECT_EQ(overlay().BannerScreenFraction(), 0.0f);
    EXPECT_NEAR(BoardBottomOnScreen(scene_), withoutBanner, 1e-3f) << "the board takes its room back";
    // The game goes before the process state it runs on is reset. SetUp runs once per test and not
    // once per size, so the data folder, the settings, the quiet networks and the presenter are
    // set up again for the next round.
    game_.reset();
    game::ResetProcess();
    eng::Paths::SetDataDir(dataDir_);
    eng::Settings::Open(dataDir_);
    InstallPresenterAndQuietNetworks();
  }
}

TEST_F(AdOverlayTest, TheConsentFormWaitsForTheLoadingScreenAndAnswersOnce) {
  game::HeadlessOptions options;
  options.dataDir = dataDir_;
  // Lets Open return while the loading screen is still up, which is the state this test needs.
  options.waitUntilLoaded = false;
  game_ = std::make_unique<game::HeadlessGame>(options);
  ASSERT_TRUE(game_->Open());
  game_->Step(2);
  ASSERT_TRUE(game::IsLoadingScreenShown());
  std::vector<platform::ConsentAnswer> answers;
  // The form is asked for early on purpose: the overlay must hold the request, and its callback,
  // until loading ends.
  presenter().PresentConsentForm([&answers](platform::ConsentAnswer a) { answers.push_back(a); });
  EXPECT_TRUE(overlay().ConsentWaiting());
  EXPECT_FALSE(overlay().ConsentShown()) << "not over the loading screen";
  ASSERT_TRUE(game_->WaitUntilLoaded());
  game_->Step(2);
  ASSERT_TRUE(overlay().ConsentShown()) << "shown once the game scene is up";
  ASSERT_TRUE(game_->TapButton(overlay().btnRefuse));
  game_->Step(3);
  // The other button is tried after the answer, so a form that lingered would add a second,
  // contrary entry to the list.
  EXPECT_FALSE(game_->TapButton(overlay().btnConsent)) << "the form has gone";
  // Leaves time for a late second answer to arrive before the list is compared.
  game_->Step(3);
  EXPECT_EQ(answers, std::vector<platform::ConsentAnswer>{platform::ConsentAnswer::Refuse});
}

}  // namespace

namespace {

// Pictures of the ad screens at portrait and landscape, for a look: a rewarded ad counting down,
// an interstitial offering its close over a level with a banner, and the consent form.
TEST_F(AdOverlayTest, TheAdScreensArePictured) {
  for (const auto& size : std::vector<std::pair<int, int>>{{540, 960}, {960, 540}}) {
    const std::string tag = std::to_string(size.first) + "x" + std::to_string(size.second);
    StartGame(true, size.first, size.second);
    ASSERT_TRUE(WaitUntilPlaying());
    // The banner is drawn without a click callback; nothing taps it here.
    presenter().PresentBanner({"AdMob", "banner-unit", platform::BannerPosition::Bottom, size.second * 0.09f}, {});
    game_->StepSeconds(1.5f);
    const auto dir = test::CaptureFolder("ad_screens");
    EXPECT_TRUE(game_->Capture(dir / ("banner_" + tag + ".png")));
    presenter().PresentFullScreen({"AppLovin MAX", AdFormat::Rewarded, "reward_skiplevel", "u", 5.0f, true}, {});
    // 1.2 s into a 5 s countdown, so the picture catches it running.
    game_->StepSeconds(1.2f);
    EXPECT_TRUE(game_->Capture(dir / ("rewarded_countdown_" + tag + ".png")));
    // Presented while the rewarded ad is still counting down, without dismissing it first; the
    // overlay is to show the newer one.
    presenter().PresentFullScreen({"AdMob", AdFormat::Interstitial, "ingame_to_endgame", "u", 0.5f, true}, {});
    // Twice the 0.5 s countdown, so the close button is in the picture, and the tap below can find
    // it.
    game_->StepSeconds(1.0f);
    EXPECT_TRUE(game_->Capture(dir / ("interstitial_close_" + tag + ".png")));
    // The full-screen ad has to go before the consent form can be pictured on its own.
    ASSERT_TRUE(TapClose());
    presenter().PresentConsentForm([](platform::ConsentAnswer) {});
    game_->StepSeconds(0.5f);
    EXPECT_TRUE(game_->Capture(dir / ("consent_" + tag + ".png")));
    game_.reset();
    game::ResetProcess();
    eng::Paths::SetDataDir(dataDir_);
    eng::Settings::Open(dataDir_);
    InstallPresenterAndQuietNetworks();
  }
}

}  // namespace
