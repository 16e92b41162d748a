// The rating prompt's rules without its screens: the level schedule over wins, skips and jumps,
// what each rating does, the session count, and the store page when the review flow cannot run.
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/core/Log.h"
#include "framework/utilities/StoreLink.h"
#include "playerdata/PersistentData.h"
#include "services/AppRating.h"
#include "services/RateGameController.h"

using nController::PersistentData;
using nController::RateGameController;
using platform::ReviewResult;
using testing_services::ServicesTest;

namespace {

// Gives the tests a configured store page and puts back the static state they touch: the
// controller, the store settings and the time scale. No view is attached by default, which matters
// because the prompt does not open without one.
class RatePromptTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    Vantor::StoreSettings::Set({.pageAddress = "https://store.example.com/store/apps/details", .packageId = "com.example.tubes"});
  }
  void TearDown() override {
    // The handler captures this fixture, so it is disconnected before the controller is reset and
    // can no longer be called by it.
    view_.Reset();
    RateGameController::Reset();
    Vantor::StoreSettings::Reset();
    // An open prompt holds the time scale at 0; a test that stops early would otherwise leave time
    // frozen for the next one.
    eng::Time::SetTimeScale(1);
    ServicesTest::TearDown();
  }
  // Something draws the prompt: it records the pages it was asked to show.
  void AttachView() {
    // Being connected is what lets ShowRateGame open the prompt at all.
    view_ = RateGameController::onChange.Connect([this] { pages_.push_back(RateGameController::Page()); });
  }

  // Holds the connection made by AttachView until TearDown resets it.
  eng::Subscription view_;
  std::vector<int> pages_;
};

TEST_F(RatePromptTest, AsksAtGrowingThresholdsAndAThresholdPassedWithoutAWinAtTheNextWin) {
  // Each row is one won level, the counter as the win left it (the level won, or more after skips).
  struct Win {
    int counter;
    bool asks;
    // State after the check. When a win asks, the threshold grows by the step and the step by 5,
    // repeated until the threshold lies above the counter. At 120 that goes from 55 to 80, 110 and
    // 145, while the step goes from 25 to 30, 35 and 40.
    int nextThreshold, nextStep;
    const char* why;
  } wins[] = {
      {9, false, 10, 10, "below the first threshold"},
      {10, true, 20, 15, "the first threshold"},
      {10, false, 20, 15, "a special level won after it leaves the counter where it was"},
      {19, false, 20, 15, "just below the second"},
      {21, true, 35, 20, "level 20 was skipped: the win after it asks"},
      {35, true, 55, 25, "the third"},
      {120, true, 145, 40, "a jump past three thresholds asks once and moves past them all"},
      {121, false, 145, 40, "the win after the jump"},
  };
  // The rows build on each other through the stored threshold and step, so their order is part of
  // the test. A counter equal to the threshold already asks.
  for (const Win& win : wins) {
    PersistentData::PlayingLevel().Value(win.counter);
    EXPECT_EQ(RateGameController::CheckShowRateGame(), win.asks) << win.why;
    EXPECT_EQ(RateGameController::LevelRateGame(), win.nextThreshold) << win.why;
    EXPECT_EQ(RateGameController::RateGameLevelIncrease(), win.nextStep) << win.why;
  }

  // 150 lies above the threshold of 145, so a prompt is due and the refusals below can come only
  // from the switch and the rated flag.
  PersistentData::PlayingLevel().Value(150);
  RateGameController::rateGameEnable = false;
  EXPECT_FALSE(RateGameController::CheckShowRateGame()) << "switched off";
  RateGameController::rateGameEnable = true;
  RateGameController::IsRateGame(true);
  EXPECT_FALSE(RateGameController::CheckShowRateGame()) << "a player who rated is never asked again";
  EXPECT_EQ(RateGameController::LevelRateGame(), 145) << "a prompt that is not due moves nothing";
}

TEST_F(RatePromptTest, AThresholdNearTheTopOfTheRangeStillEnds) {
  PersistentData::PlayingLevel().Value(999'999);
  RateGameController::LevelRateGame(999'990);
  // With a step of 0 the first addition would leave the threshold at 999,990, below the counter.
  // The advance must still end and get past 999,999.
  RateGameController::RateGameLevelIncrease(0);  // a damaged store
  EXPECT_TRUE(RateGameController::CheckShowRateGame());
  EXPECT_GT(RateGameController::LevelRateGame(), 999'999);
}

TEST_F(RatePromptTest, EachRatingLeadsWhereItShould) {
  // One, two and five stars settle the matter for good, while three and four leave the player open
  // to a later prompt. Five stars closes the prompt and asks for the review; the others lead to
  // page 2.
  struct Case {
    int stars;
    bool rated;      // no prompt ever again
    int pageAfter;   // 0: closed
    bool reviewed;   // the store's review flow was asked for
  } cases[] = {
      {1, true, 2, false}, {2, true, 2, false}, {3, false, 2, false}, {4, false, 2, false}, {5, true, 0, true},
  };
  AttachView();
  for (const Case& c : cases) {
    // The rows with one and two stars leave the flag set, which would spoil the rows after them
    // that expect it to be false.
    RateGameController::IsRateGame(false);
    // The fake counts requests across the whole loop, so a row looks at the difference.
    const int reviewsBefore = fakes().review->requests;
    int closed = 0;
    eng::LogCapture log;
    RateGameController::ShowRateGame([&closed] { ++closed; });
    ASSERT_EQ(RateGameController::Page(), 1) << c.stars;
    EXPECT_TRUE(log.Contains("Show Rate Game"));
    EXPECT_EQ(eng::Time::TimeScale(), 0.0f) << "scaled time stands still while it is open";

    RateGameController::RateGame(c.stars);
    EXPECT_TRUE(log.Contains("Rate Game")) << c.stars;
    EXPECT_EQ(RateGameController::IsRateGame(), c.rated) << c.stars;
    EXPECT_EQ(RateGameController::Page(), c.pageAfter) << c.stars;
    EXPECT_EQ(fakes().review->requests - reviewsBefore, c.reviewed ? 1 : 0) << c.stars;
    if (c.pageAfter == 2) {
      EXPECT_EQ(RateGameController::ChosenStars(), c.stars);
      // Below five stars the prompt stays open after the rating, so the test walks through page 3
      // and closes it by hand. The close callback must have run once on either path.
      RateGameController::ShowPopup(3);  // Send
      RateGameController::ClickX();
    }
    EXPECT_EQ(closed, 1) << c.stars << ": the close callback, once";
    EXPECT_FALSE(RateGameController::IsShowing());
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
    // Finishes a review that is still pending, so the check after the loop also covers what
    // happens once the flow has ended.
    fakes().review->Complete();
  }
  EXPECT_TRUE(fakes().urls->opened.empty()) << "a review flow that ran opens no store page";
}

TEST_F(RatePromptTest, WithNothingToDrawItThePromptDoesNotOpenAndTheCallerGoesOn) {
  eng::LogCapture log;
  int closed = 0;
  // No view is attached here. The callback must run all the same, because a caller waiting for the
  // close would otherwise never continue.
  RateGameController::ShowRateGame([&closed] { ++closed; });
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(RateGameController::IsShowing());
  EXPECT_EQ(eng::Time::TimeScale(), 1.0f) << "the game does not stand still behind nothing";
  EXPECT_TRUE(log.ContainsFragment("no rating prompt to show"));
}

TEST_F(RatePromptTest, ASecondOpeningWhileOpenIsAnsweredByTheOneOpen) {
  AttachView();
  int first = 0, second = 0;
  RateGameController::ShowRateGame([&first] { ++first; });
  RateGameController::ShowPopup(3);
  // The second request opens nothing and does not go back to page 1, but its callback is kept with
  // the first, and the single ClickX below answers both.
  RateGameController::ShowRateGame([&second] { ++second; });
  EXPECT_EQ(RateGameController::Page(), 3) << "the open prompt stays where it is";
  RateGameController::ClickX();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(RatePromptTest, TheStorePageIsTheFallbackOfTheReviewFlowAndOpensOnlyAsAnHttpsAddress) {
  // The configured page address with the package id added as the id parameter.
  const std::string page = "https://store.example.com/store/apps/details?id=com.example.tubes";
  struct Case {
    const char* what;
    const char* pageAddress;
    ReviewResult review;
    std::vector<std::string> opened;
  } cases[] = {
      {"the review ran", "https://store.example.com/store/apps/details", ReviewResult::Completed, {}},
      {"no review flow", "https://store.example.com/store/apps/details", ReviewResult::Unavailable, {page}},
      {"no review flow, a plain http page", "http://store.example.com/store/apps/details", ReviewResult::Unavailable, {}},
      {"no review flow, no page", "", ReviewResult::Unavailable, {}},
  };
  for (const Case& c : cases) {
    Vantor::StoreSettings::Set({.pageAddress = c.pageAddress, .packageId = "com.example.tubes"});
    fakes().urls->opened.clear();
    // With a preset result the fake answers inside the request, so the outcome can be checked
    // right after the call.
    fakes().review->autoComplete = c.review;
    eng::LogCapture log;
    nController::AppRating::RateAndReview();
    EXPECT_TRUE(log.Contains("RateAndReview")) << c.what;
    // The line is logged whenever the review flow is unavailable, even if nothing opens
    // afterwards, as in the rows with a plain http page and with no page.
    EXPECT_EQ(log.Contains("LogRate:DirectlyOpen"), c.review == ReviewResult::Unavailable) << c.what;
    EXPECT_EQ(fakes().urls->opened, c.opened) << c.what;
  }
}

TEST_F(RatePromptTest, TheFirstSessionOfANewDayStartsTheCountAgain) {
  // Without an hour this gives midnight, the form in which the last day is stored: a session at 9
  // on the 5th leaves day(5).
  const auto day = [](int d, int hour = 0) { return *eng::DateTime::Make(2025, 3, d, hour); };
  struct Session {
    eng::DateTime now;
    int count;
    eng::DateTime lastDay;
  } sessions[] = {
      {day(5, 9), 1, day(5)},   // the first ever
      {day(5, 22), 2, day(5)},  // later that day
      {day(7, 8), 1, day(7)},   // two days on
      {day(6, 12), 2, day(7)},  // a clock set back counts on the kept day
  };
  // Each session starts from what the previous one stored. In the last row the 6th lies before the
  // kept 7th, so it is not a new day: the count rises to 2 and the kept day does not move back.
  for (const Session& s : sessions) {
    RateGameController::CheckSession(s.now);
    EXPECT_EQ(RateGameController::sessionCount().Value(), s.count) << s.now.ToIsoString();
    EXPECT_EQ(RateGameController::lastDay().Value(), s.lastDay) << s.now.ToIsoString();
  }
}

}  // namespace
