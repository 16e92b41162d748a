// The stuck-board pop-up in the real game: when it opens, what it offers with which stocks,
// what each answer does through the booster calls, and autoplay closing it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FakedGameFixture.h"
#include "app/game/Autoplay.h"
#include "doubles/FakeServices.h"
#include "gameplay/UndoManager.h"
#include "gameplay/stuck/StuckBoardCheck.h"
#include "monetization/Advertising.h"
#include "playerdata/PersistentData.h"
#include "ui/daily/PopUpDailyChallenge.h"
#include "ui/stuck/PopUpStuckBoard.h"

using namespace testing_game;
using nController::PersistentData;
using nUI::PopUpStuckBoard;
using platform::AdFormat;

namespace {

using Arrays = std::vector<std::vector<int>>;

// Winnable, but pouring tube 2's top onto the empty tube 3 leaves moves and no win.
const Arrays kOneMoveFromStuck{{1, 3, 2, 3}, {3, 1, 3, 2}, {2, 1, 2, 1}, {0, 0, 0}};

class StuckBoardPopupTest : public FakedGameTest {
 protected:
  // A returning player on level 3 (no tutorial, no interstitial before a replay), in the menu.
  void StartOnTheMenu(int undoLeft = 5, int addTubeLeft = 2) {
    PersistentData::Init();
    PersistentData::PlayingLevel().Value(2);
    PersistentData::UndoLeft().Value(undoLeft);
    PersistentData::AddTubeLeft().Value(addTubeLeft);
    StartGame();
    eng::FrameRunner::Run(3);
  }
  void Play(const Arrays& tubes, std::vector<std::vector<int>> steps = {}) {
    scene_.board->SetActive(true);  // the menu put the board away
    gameplay().LoadLevel(3, {"stuck_test", tubes, std::move(steps)}, false, false, false);
    ASSERT_TRUE(WaitUntilPlaying());
    eng::FrameRunner::RunSeconds(1.0f);
  }
  // Plays the move that leaves the board stuck and waits for the pop-up.
  void GetStuck() {
    Play(kOneMoveFromStuck);
    TapTube(2);
    TapTube(3);
    ASSERT_TRUE(game_->RunUntil([] { return PopUpStuckBoard::gInstance->IsShow; }, 600)) << "the pop-up opens";
    eng::FrameRunner::RunSeconds(0.5f);  // its show animation
  }
  static PopUpStuckBoard& Popup() { return *PopUpStuckBoard::gInstance; }
  int ActiveTubes() const {
    int active = 0;
    for (auto* t : scene_.container->AllTubes) active += t->GetObject().ActiveSelf() ? 1 : 0;
    return active;
  }
  bool Closed() { return game_->RunUntil([] { return !PopUpStuckBoard::gInstance->IsShow; }, 120); }
  std::string Board() const { return nGameplay::rules::Describe(scene_.container->model); }
  void Settle() { eng::FrameRunner::RunSeconds(1.5f); }
};

TEST_F(StuckBoardPopupTest, OpensOnceTheMoveHasLandedWithEachStockOnItsButton) {
  StartOnTheMenu(/*undoLeft=*/4, /*addTubeLeft=*/0);
  Play(kOneMoveFromStuck);
  TapTube(2);
  TapTube(3);
  EXPECT_FALSE(Popup().IsShow) << "not while the balls fly";
  ASSERT_TRUE(game_->RunUntil([] { return PopUpStuckBoard::gInstance->IsShow; }, 600));
  EXPECT_TRUE(Popup().btnUndo->ActiveSelf());
  EXPECT_TRUE(Popup().btnAddTube->ActiveSelf());
  EXPECT_TRUE(Popup().btnReplay->ActiveSelf());
  EXPECT_EQ(PopUpStuckBoard::BadgeOf(Popup().btnUndo), "4");
  EXPECT_EQ(PopUpStuckBoard::BadgeOf(Popup().btnAddTube), "AD") << "the free tubes are spent";
  EXPECT_EQ(PopUpStuckBoard::BadgeOf(Popup().btnReplay), "") << "a replay has no stock";
}

// Each answer through a tap on its button: what it leaves of the board and the stocks.
TEST_F(StuckBoardPopupTest, EachAnswerActsThroughTheBoostersCalls) {
  struct Case {
    const char* name;
    std::function<eng::Object*()> button;
    std::function<void()> expect;
  };
  const Case cases[] = {
      {"undo", [] { return Popup().btnUndo; },
       [this] {
         EXPECT_EQ(PersistentData::UndoLeft().Value(), 4);
         EXPECT_EQ(PersistentData::AddTubeLeft().Value(), 2);
         Settle();
         EXPECT_TRUE(scene_.container->model.tubes[3].balls.empty()) << "the move is taken back: " << Board();
       }},
      {"add tube", [] { return Popup().btnAddTube; },
       [this] {
         Settle();
         EXPECT_EQ(PersistentData::AddTubeLeft().Value(), 1);
         EXPECT_EQ(PersistentData::UndoLeft().Value(), 5);
         EXPECT_EQ(ActiveTubes(), 5) << "one tube added";
       }},
      {"replay", [] { return Popup().btnReplay; },
       [this] {
         ASSERT_TRUE(WaitUntilPlaying());
         Settle();
         EXPECT_EQ(gameplay().ReplayCount, 1);
         EXPECT_EQ(scene_.container->model.tubes[2].balls.size(), 4u) << "the level starts again: " << Board();
         EXPECT_EQ(PersistentData::UndoLeft().Value(), 5);
         EXPECT_EQ(PersistentData::AddTubeLeft().Value(), 2);
       }},
      {"close", [] { return Popup().btnClose; },
       [this] {
         const std::string before = Board();
         TapTube(0);  // its top ball onto tube 2's: the stuck board still moves
         TapTube(2);
         Settle();
         EXPECT_NE(Board(), before);
         EXPECT_FALSE(Popup().IsShow) << "moves on a stuck board are not told again";
         EXPECT_EQ(PersistentData::UndoLeft().Value(), 5);
       }},
  };
  StartOnTheMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PersistentData::UndoLeft().Value(5);
    PersistentData::AddTubeLeft().Value(2);
    GetStuck();
    ASSERT_TRUE(game_->TapButton(c.button()));
    EXPECT_TRUE(Closed());
    c.expect();
  }
}

TEST_F(StuckBoardPopupTest, ASpentStockAsksForTheRewardedAdAsItsBoosterDoes) {
  StartOnTheMenu(/*undoLeft=*/0, /*addTubeLeft=*/0);
  ASSERT_TRUE(game_->RunUntil([] { return Vantor::Monetization::Advertising::CanShowRewarded(); }, 60 * 30));
  GetStuck();
  const int tubesBefore = ActiveTubes();

  // The undo ad refills the stock and takes nothing back: the pop-up stays with the new stock.
  ASSERT_TRUE(game_->TapButton(Popup().btnUndo));
  ASSERT_TRUE(game_->RunUntil([] { return PersistentData::UndoLeft().Value() == 5; }, 600));
  EXPECT_EQ(fakes_->AdPlacements(AdFormat::Rewarded), (std::vector<std::string>{"reward_undo"}));
  eng::FrameRunner::RunSeconds(0.5f);
  EXPECT_TRUE(Popup().IsShow);
  EXPECT_EQ(PopUpStuckBoard::BadgeOf(Popup().btnUndo), "5");
  EXPECT_FALSE(scene_.container->model.tubes[3].balls.empty()) << "nothing taken back";

  // The add-tube ad adds the tube and leaves the stock at 0.
  ASSERT_TRUE(game_->RunUntil([] { return Vantor::Monetization::Advertising::CanShowRewarded(); }, 60 * 30));
  ASSERT_TRUE(game_->TapButton(Popup().btnAddTube));
  EXPECT_TRUE(game_->RunUntil([&] { return ActiveTubes() == tubesBefore + 1; }, 600));
  EXPECT_EQ(fakes_->AdPlacements(AdFormat::Rewarded), (std::vector<std::string>{"reward_undo", "reward_add_tube"}));
  EXPECT_EQ(PersistentData::AddTubeLeft().Value(), 0);
}

TEST_F(StuckBoardPopupTest, ABoardWithNoMoveToTakeBackAndNoRoomOffersOnlyTheReplay) {
  StartOnTheMenu();
  Arrays full;  // every tube of the pool in use, every tube full, no move at all
  for (size_t i = 0; i < nGameplay::TubeContainer::kPlayerPoolSize; ++i)
    full.push_back(i % 2 ? std::vector<int>{1, 2} : std::vector<int>{2, 1});
  Play(full);
  ASSERT_TRUE(game_->RunUntil([] { return PopUpStuckBoard::gInstance->IsShow; }, 600));
  EXPECT_FALSE(Popup().btnUndo->ActiveSelf()) << "no move to take back";
  EXPECT_FALSE(Popup().btnAddTube->ActiveSelf()) << "the pool has no tube left";
  EXPECT_TRUE(Popup().btnReplay->ActiveSelf());
}

TEST_F(StuckBoardPopupTest, AutoplayClosesItAndNeverOpensTheCalendar) {
  StartOnTheMenu();
  int calendarShown = 0;
  auto shown = nUI::PopUpDailyChallenge::gInstance->onShow.Connect([&] { ++calendarShown; });
  Play(kOneMoveFromStuck, {{2, 3}, {0, 1}});  // a recorded path that runs into a stuck board
  std::vector<std::string> lines;
  auto& autoplay = eng::GetWorld().CreateObject("Autoplay").AddComponent<game::Autoplay>();
  autoplay.levels = 2;
  autoplay.maxFramesPerLevel = 900;
  autoplay.report = [&lines](const std::string& line) { lines.push_back(line); };
  ASSERT_TRUE(game_->RunUntil([&] { return autoplay.Finished(); }, 20000));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "level 3: told the board is stuck");
  EXPECT_EQ(lines[1], "level 3 (stuck_test): failed after 2 moves, skipped");
  EXPECT_EQ(autoplay.StuckBoardsAnswered(), 1);
  EXPECT_EQ(lines.back(), "autoplay: 1 won, 1 failed") << "the next level is played as usual";
  EXPECT_EQ(calendarShown, 0);
}

}  // namespace
