// The rating prompt in the real game, through the real tap path: it opens in the win sequence at
// its level threshold (also when the threshold was skipped) and holds the end screen until it
// closes; its pages' stars and buttons lead where they should; five stars bring the store's
// review sheet. The pages and the sheet are pictured for a look, in English and Japanese.
#include <filesystem>
#include <optional>
#include <string>

#include "doubles/FakeServices.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/present/ui/UIFonts.h"
#include "playerdata/PersistentData.h"
#include "services/RateGameController.h"
#include "services/localization/LocalizationController.h"
#include "tests/game/GameFixture.h"
#include "tests/support/CaptureFolder.h"
#include "ui/panels/UiController.h"
#include "ui/panels/UiEndgame.h"
#include "ui/panels/UiMenu.h"
#include "ui/rating/RateGamePrompt.h"
#include "ui/rating/ReviewSheet.h"

namespace {

using nController::PersistentData;
using nController::RateGameController;
using nUI::nRating::RateGamePrompt;
using nUI::nRating::ReviewSheet;

// Runs the whole game around the prompt. A test calls StartPlaying, brings the prompt up by
// WinToPrompt or directly, and then taps its stars and buttons by the same path as a player. The
// store is kept between calls of StartPlaying, so a test that loops has to undo what the last pass
// stored.
class RatingPromptGameTest : public testing_game::GameTest {
 protected:
  void TearDown() override {
    // The base class takes the game down while the fakes are still there. Language and font style
    // are set through static calls, so a choice made by one test would otherwise carry over to the
    // next.
    GameTest::TearDown();
    fakes_.reset();
    nLocalization::LocalizationController::Reset();
    eng::UIFonts::SetCjkStyle(eng::CjkStyle::Japanese);
  }
  // A new process on the kept data, the player stored at `playingLevel`, playing it from the
  // menu; every service faked, or with `standIns` the local stand-ins so configured.
  void StartPlaying(int playingLevel, const platform::LocalServiceOptions* standIns = nullptr, int width = 540,
                    int height = 960) {
    RestartProcess();
    // Dropped and made anew, so the counts of requests and adverts start from zero at each
    // StartPlaying.
    fakes_.reset();
    if (standIns)
      platform::Services::Install(platform::MakeLocalServices(*standIns));
    else
      fakes_.emplace(doubles::FakeServices::Install());
    PersistentData::Init();
    // Stored before the game starts, so the menu's play button leads to this level. Levels count
    // from 0 here: 9 is the level shown as 10.
    PersistentData::PlayingLevel().Value(playingLevel);
    StartGame(true, width, height);
    eng::FrameRunner::Run(3);
    ASSERT_TRUE(game_->TapButton(nUI::UiMenu::gInstance->btnPlay));
    ASSERT_TRUE(WaitUntilPlaying());
    eng::FrameRunner::RunSeconds(1.5f);
  }
  // Wins the level on the board; true once the prompt takes taps.
  bool WinToPrompt() {
    gameplay().CheatWin();
    // The prompt may not exist yet, so the pointer is tested first. Waiting until it takes taps
    // keeps the next tap from coming too early; 600 bounds the wait.
    return game_->RunUntil([] { return RateGamePrompt::gInstance && RateGamePrompt::gInstance->TakesTaps(); }, 600);
  }
  // No null check: call it only once the prompt exists, as after a successful WinToPrompt.
  static RateGamePrompt& prompt() { return *RateGamePrompt::gInstance; }
  // Stars are numbered from 1 and the list from 0, so star 4 is entry 3. at() throws for a number
  // outside the list.
  bool TapStar(nUI::nRating::PopupRate1* page, int star) { return game_->TapButton(&page->stars.at(size_t(star - 1))->GetObject()); }
  bool TapStar(nUI::nRating::PopupRate2* page, int star) { return game_->TapButton(&page->stars.at(size_t(star - 1))->GetObject()); }
  static int LitStars(const std::vector<nUI::nRating::StarRateItem*>& stars) {
    int lit = 0;
    for (const auto* star : stars) lit += star->light->ActiveSelf() ? 1 : 0;
    return lit;
  }
  bool EndScreenShown() const { return nUI::UiController::gInstance->currentState == nUI::nUIState::Endgame; }
  void Capture(const std::string& name) {
    const auto folder = test::CaptureFolder("boosters");
    EXPECT_TRUE(game_->Capture(folder / (name + ".png"))) << name;
  }

  std::optional<doubles::FakeServices> fakes_;
};

TEST_F(RatingPromptGameTest, TheWinAtTheThresholdOpensThePromptAndEachPathLeadsOnToTheEndScreen) {
  struct Case {
    const char* what;
    int stars;        // tapped on page 1; 0: the close button instead
    bool feedback;    // pages 2 and 3 follow
    bool rated;       // no prompt ever again
    bool reviewed;    // the store's review flow was asked for
  } cases[] = {
      {"four stars, then Send and OK", 4, true, false, false},
      {"one star", 1, true, true, false},
      {"five stars", 5, false, true, true},
      {"closed on the first page", 0, false, false, false},
  };
  for (const Case& c : cases) {
    StartPlaying(9);  // shown level 10
    ASSERT_TRUE(WinToPrompt()) << c.what;
    EXPECT_EQ(RateGameController::Page(), 1) << c.what;
    // The game's clock stands still while the prompt is open; closing it has to bring the scale
    // back to 1, which is checked further down.
    EXPECT_EQ(eng::Time::TimeScale(), 0.0f) << c.what;
    EXPECT_EQ(LitStars(prompt().rate1->stars), 0) << c.what;
    game_->StepSeconds(3);
    EXPECT_FALSE(EndScreenShown()) << c.what << ": the end screen waits for the prompt";
    // Both numbers move when the prompt opens, before any answer: the threshold goes from 10 to 10
    // + 10 = 20 and the step from 10 to 15. Closing the prompt unanswered therefore does not bring
    // it back at the next win.
    EXPECT_EQ(RateGameController::LevelRateGame(), 20) << c.what;
    EXPECT_EQ(RateGameController::RateGameLevelIncrease(), 15) << c.what;

    if (c.stars == 0) {
      ASSERT_TRUE(game_->TapButton(prompt().btnClose)) << c.what;
    } else {
      ASSERT_TRUE(TapStar(prompt().rate1, c.stars)) << c.what;
      EXPECT_EQ(LitStars(prompt().rate1->stars), c.stars) << c.what;
      // 0.8 and then 0.4 seconds fall on either side of the one-second wait, so both a rating that
      // comes too early and one that comes too late are caught.
      game_->StepSeconds(0.8f);
      EXPECT_EQ(RateGameController::Page(), 1) << c.what << ": a second passes before the rating";
      game_->StepSeconds(0.4f);
    }
    if (c.feedback) {
      ASSERT_EQ(RateGameController::Page(), 2) << c.what;
      EXPECT_EQ(LitStars(prompt().rate2->stars), c.stars) << c.what;
      // Both feedback cases end on 3 stars here, yet one star counts as rated and four do not. The
      // choice on the first page decides, not the change on the second.
      ASSERT_TRUE(TapStar(prompt().rate2, 3)) << c.what;
      EXPECT_EQ(LitStars(prompt().rate2->stars), 3) << c.what << ": the player may change them";
      ASSERT_TRUE(game_->TapButton(prompt().btnSend)) << c.what;
      ASSERT_EQ(RateGameController::Page(), 3) << c.what;
      ASSERT_TRUE(game_->TapButton(prompt().btnOk)) << c.what;
    }
    EXPECT_FALSE(RateGameController::IsShowing()) << c.what;
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f) << c.what;
    EXPECT_EQ(RateGameController::IsRateGame(), c.rated) << c.what;
    EXPECT_EQ(fakes_->review->requests, c.reviewed ? 1 : 0) << c.what;
    EXPECT_TRUE(game_->RunUntil([this] { return EndScreenShown(); }, 120)) << c.what << ": a second after the close";
    EXPECT_TRUE(fakes_->AdPlacements(platform::AdFormat::Interstitial).empty()) << c.what << ": no interstitial after the prompt";
    // The next pass plays on the same store. With IsRateGame left set the prompt would not open
    // again, and with the threshold left at 20 the win at shown level 10 would not reach it.
    eng::Settings::DeleteKey("IsRateGame");
    RateGameController::LevelRateGame(10);
    RateGameController::RateGameLevelIncrease(10);
  }
}

TEST_F(RatingPromptGameTest, AThresholdPassedByASkipIsMetAtTheNextWin) {
  StartPlaying(9);  // shown level 10: the threshold
  // Moves on without a win, so the win sequence that opens the prompt does not run for level 10.
  gameplay().ForceNextLevel();
  ASSERT_TRUE(WaitUntilPlaying());
  eng::FrameRunner::RunSeconds(1.5f);
  ASSERT_EQ(PersistentData::PlayingLevel().Value(), 10) << "level 10 skipped";
  EXPECT_FALSE(RateGameController::IsShowing());
  ASSERT_TRUE(WinToPrompt()) << "level 11 won: the prompt level 10 would have brought";
  // Counted on from the threshold, 10 + 10, and not from level 11 where the prompt appeared, which
  // would give 21.
  EXPECT_EQ(RateGameController::LevelRateGame(), 20);
}

TEST_F(RatingPromptGameTest, FiveStarsBringTheReviewSheetAndWithoutTheStoreTheStorePage) {
  for (bool available : {true, false}) {
    platform::LocalServiceOptions options;
    options.review.available = available;
    // Level 3 is far below the threshold; the prompt is opened directly, so no win is needed.
    StartPlaying(3, &options);
    nUI::nRating::InstallReviewPresenter();
    RateGameController::ShowRateGame();
    eng::FrameRunner::Run(3);
    ASSERT_TRUE(TapStar(prompt().rate1, 5));
    eng::LogCapture log;
    // Long enough to pass the one-second wait between the tap and the rating.
    game_->StepSeconds(1.6f);
    EXPECT_FALSE(RateGameController::IsShowing()) << "the prompt closes while the review runs";
    // Set in both passes: five stars count as rated even when the review flow is not available.
    EXPECT_TRUE(RateGameController::IsRateGame());
    if (!available) {
      EXPECT_FALSE(ReviewSheet::IsShown());
      EXPECT_TRUE(log.ContainsFragment("Open URL: https://store.example.com/store/apps/details?id=com.example.tubesort"))
          << "the store page instead";
      continue;
    }
    ASSERT_TRUE(ReviewSheet::IsShown());
    ReviewSheet* sheet = &ReviewSheet::Instance();
    EXPECT_EQ(sheet->Stars(), 0);
    // Submit is tapped with no star chosen first, to show that the sheet stays open and takes the
    // tap without sending anything.
    ASSERT_TRUE(game_->TapButton(sheet->btnSubmit));
    EXPECT_TRUE(sheet->Shown()) << "Submit waits for a star";
    // Entry 3 is the fourth star, which the log line below reports as 4 stars.
    ASSERT_TRUE(game_->TapButton(&sheet->stars.at(3)->GetObject()));
    ASSERT_TRUE(game_->TapButton(sheet->btnSubmit));
    EXPECT_FALSE(sheet->Shown());
    EXPECT_TRUE(log.Contains("In-app review: 4 stars submitted"));
    EXPECT_FALSE(log.ContainsFragment("Open URL")) << "no store page after a review";
  }
}

// The three pages and the review sheet, at a portrait and a landscape window, in English and
// Japanese, written next to the test data for a look.
TEST_F(RatingPromptGameTest, ThePagesAndTheReviewSheetArePictured) {
  struct Size {
    int width, height;
  } sizes[] = {{540, 960}, {960, 540}};
  for (const char* language : {"English", "Japanese"}) {
    for (const Size& size : sizes) {
      // Keeps the pictures of one pass from overwriting another's, as in
      // rate-page1-Japanese-960x540.png.
      const std::string suffix = std::string("-") + language + "-" + std::to_string(size.width) + "x" + std::to_string(size.height);
      const platform::LocalServiceOptions standIns;
      StartPlaying(3, &standIns, size.width, size.height);
      // Chosen after the start and before the prompt opens, so the pages come up in this language.
      nLocalization::LocalizationController::SelectLanguage(language);
      nUI::nRating::InstallReviewPresenter();
      RateGameController::ShowRateGame();
      game_->StepSeconds(0.5f);
      Capture("rate-page1" + suffix);
      // Four stars lead through pages 2 and 3 but not to the review sheet; five lead to the sheet
      // and skip those pages. That is why the prompt is opened twice in a pass.
      ASSERT_TRUE(TapStar(prompt().rate1, 4));
      game_->StepSeconds(1.5f);
      ASSERT_EQ(RateGameController::Page(), 2);
      Capture("rate-page2" + suffix);
      ASSERT_TRUE(game_->TapButton(prompt().btnSend));
      game_->StepSeconds(0.5f);
      Capture("rate-page3" + suffix);
      ASSERT_TRUE(game_->TapButton(prompt().btnOk));
      game_->StepSeconds(0.5f);

      eng::Settings::DeleteKey("IsRateGame");
      RateGameController::ShowRateGame();
      game_->StepSeconds(0.5f);
      ASSERT_TRUE(TapStar(prompt().rate1, 5));
      game_->StepSeconds(1.6f);
      ASSERT_TRUE(ReviewSheet::IsShown());
      ASSERT_TRUE(game_->TapButton(&ReviewSheet::Instance().stars.at(4)->GetObject()));
      Capture("review-sheet" + suffix);
      ASSERT_TRUE(game_->TapButton(ReviewSheet::Instance().btnNotNow));
      // The five stars above marked the game as rated, and the next language or size starts on the
      // same store.
      eng::Settings::DeleteKey("IsRateGame");
    }
  }
}

}  // namespace
