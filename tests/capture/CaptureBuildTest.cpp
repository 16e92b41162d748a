// The capture build through a real start: its fixed 4 x 4 board is the one in play, a level
// lands on it (state and view) and can be played, and its in-game screen stays silent.
#include <set>
#include <utility>

#include "CaptureFixture.h"
#include "app/game/Autoplay.h"
#include "engine/present/audio/AudioSource.h"
#include "gameplay/Tube.h"
#include "gameplay/stuck/StuckBoardCheck.h"
#include "gameplay/tutorial/TutorialControllers.h"
#include "levels/GameManager.h"
#include "tests/support/CaptureFolder.h"
#include "ui/sound/SoundController.h"

using namespace testing_capture;

namespace {

// Starts the game with the capture switch on, and in two tests also off for comparison, then
// checks which TubeContainer is in play and what it holds. A level is followed from its record
// through the board's model to the tubes on show, and the first level is also played to a win by
// Autoplay. Tests that start two builds in a row destroy the game and call ResetProcess between
// them, since the controllers and boards are reached through process-wide gInstance pointers.
class CaptureBuildTest : public CaptureGameTest {
 protected:
  // The other board of the scene, the one not in play.
  nGameplay::TubeContainer* OtherBoard() {
    // The `true` asks for inactive objects too, which is needed because the board not in play is
    // switched off.
    for (auto* container : scene().board->GetComponentsInChildren<nGameplay::TubeContainer>(true))
      if (container != &board()) return container;
    return nullptr;
  }
  // A zero in a tube's record is an empty place and any other id is a ball, so {1, 2, 0, 0} counts
  // as 2.
  static size_t BallsIn(const std::vector<int>& record) {
    size_t balls = 0;
    for (int id : record) balls += id != 0;
    return balls;
  }
};

TEST_F(CaptureBuildTest, EachBuildPlaysOnItsOwnBoardAndTheOtherNeverBuildsItsTubes) {
  struct Case {
    bool capture;
    size_t tubes;
  };
  for (const Case c : {Case{false, nGameplay::TubeContainer::kPlayerPoolSize}, Case{true, 16}}) {
    SCOPED_TRACE(c.capture ? "capture build" : "player build");
    StartGame(c.capture);
    ASSERT_TRUE(game_->WaitUntilPlaying());
    EXPECT_EQ(nGameplay::TubeContainer::gInstance, &board());
    EXPECT_EQ(gameplay().tubeContainer, &board());
    EXPECT_EQ(board().captureBuild, c.capture);
    EXPECT_EQ(board().AllTubes.size(), c.tubes);
    nGameplay::TubeContainer* other = OtherBoard();
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->GetObject().ActiveSelf());
    EXPECT_TRUE(other->AllTubes.empty()) << "the board not in play never woke";
    // The game goes first and the process state after it, so the second build starts without the
    // first one's board in gInstance.
    game_.reset();
    game::ResetProcess();
  }
}

TEST_F(CaptureBuildTest, TheCaptureBoardIsSixteenTubesOfFourInAFourByFourGrid) {
  StartGame(/*captureBuild=*/true);
  ASSERT_TRUE(game_->WaitUntilPlaying());
  nDataConfig::LevelData sixteen{"capture_16", {}, {}};
  // Twelve full tubes with shifted colours: i = 0 gives 1, 2, 3, 4 and i = 5 gives 6, 1, 2, 3.
  // That is 48 balls, eight of each of the six colours. The resize below adds four empty tubes to
  // make sixteen.
  for (int i = 0; i < 12; ++i) sixteen.tubes.push_back({i % 6 + 1, (i + 1) % 6 + 1, (i + 2) % 6 + 1, (i + 3) % 6 + 1});
  sixteen.tubes.resize(16, {0, 0, 0, 0});
  gameplay().LoadLevel(2, sixteen, false, false, false);
  game_->StepSeconds(2.0f);  // the fill and the camera fit
  ASSERT_EQ(board().AllTubes.size(), 16u);
  // The sets compare floats exactly, so tubes of one column must share the very same x and tubes
  // of one row the same y.
  std::set<float> columns, rows;
  std::set<std::pair<float, float>> cells;
  for (nGameplay::Tube* tube : board().AllTubes) {
    EXPECT_TRUE(tube->GetObject().ActiveInHierarchy());
    EXPECT_EQ(tube->TubeSize, 4);
    const eng::Vec3 at = tube->GetTransform().LocalPosition();
    columns.insert(at.x);
    rows.insert(at.y);
    cells.insert({at.x, at.y});
  }
  EXPECT_EQ(columns.size(), 4u);
  EXPECT_EQ(rows.size(), 4u);
  // Four columns and four rows allow sixteen pairs at most, so sixteen different pairs mean a full
  // grid with no two tubes stacked.
  EXPECT_EQ(cells.size(), 16u) << "every tube in a cell of its own";
  // The board is arranged for a picture: nothing judges it stuck, so no pop-up covers it.
  game_->StepSeconds(1.0f);
  ASSERT_NE(nController::StuckBoardCheck::gInstance, nullptr);
  EXPECT_EQ(nController::StuckBoardCheck::gInstance->Verdict(), nController::StuckBoardCheck::eVerdict::Unknown);
  game_->Capture(test::CaptureFolder() / "capture_build_board.png");
}

TEST_F(CaptureBuildTest, ALevelLandsOnTheCaptureBoardInItsStateAndItsView) {
  StartGame(/*captureBuild=*/true);
  ASSERT_TRUE(game_->WaitUntilPlaying());
  game_->StepSeconds(1.5f);
  // Index i means the same tube in the record, in AllTubes and in the model. The loop covers the
  // tubes of the record, which may be fewer than those on the board.
  const auto& record = gameplay().CurrentLevelData.tubes;
  ASSERT_FALSE(record.empty());
  size_t balls = 0;
  for (size_t i = 0; i < record.size(); ++i) {
    SCOPED_TRACE("tube " + std::to_string(i));
    const nGameplay::Tube& tube = *board().AllTubes[i];
    EXPECT_TRUE(tube.GetObject().ActiveSelf());
    EXPECT_EQ(tube.balls.size(), BallsIn(record[i]));
    EXPECT_EQ(board().model.tubes[i].balls.size(), tube.balls.size()) << "the state holds what the view shows";
    EXPECT_EQ(board().model.tubes[i].capacity, tube.TubeSize);
    balls += tube.balls.size();
  }
  // Without this, a level that put no balls anywhere would still match in every comparison above.
  EXPECT_GT(balls, 0u);
}

TEST_F(CaptureBuildTest, TheFirstLevelIsWonOnTheCaptureBoardByItsRecordedSteps) {
  StartGame(/*captureBuild=*/true);
  auto& autoplay = eng::GetWorld().CreateObject("Autoplay").AddComponent<game::Autoplay>();
  autoplay.levels = 1;
  // The limit is 3600 frames, a minute at 60 frames a second. Finished() only ends the wait; Won()
  // below tells whether the level was actually won.
  ASSERT_TRUE(game_->RunUntil([&] { return autoplay.Finished(); }, 60 * 60));
  EXPECT_EQ(autoplay.Won(), 1);
}

TEST_F(CaptureBuildTest, TheCaptureBuildsFirstLevelHasNeitherMusicNorTutorial) {
  for (bool capture : {false, true}) {
    SCOPED_TRACE(capture ? "capture build" : "player build");
    StartGame(capture);
    ASSERT_TRUE(game_->WaitUntilPlaying());
    game_->StepSeconds(1.5f);  // the tutorial's pointer shows a second after play starts
    EXPECT_EQ(nController::GameManager::gInstance->isBuildCreative, capture);
    EXPECT_EQ(nController::SoundController::gInstance->musicLoop->IsPlaying(), !capture);
    const auto* tutorial = nController::TutorialLevel1Controller::gInstance;
    ASSERT_NE(tutorial, nullptr);
    // A missing tut1 counts as not shown. The player build runs first and must show it, which
    // proves that the wait above is long enough for its absence in the capture build to mean
    // something.
    EXPECT_EQ(tutorial->tut1 && tutorial->tut1->ActiveInHierarchy(), !capture);
    game_.reset();
    game::ResetProcess();
  }
}

}  // namespace
