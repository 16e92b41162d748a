/*
 * Checks the rules of a ball-sorting board: what lifts from a stack, whether a target takes it and
 * how much fits, when a tube is complete, and what a move leaves behind. Short texts become
 * BallState vectors through one helper, so inputs and expected stacks read alike, bottom ball
 * first. Two tables exercise the rule functions on bare stacks; further tests apply moves to
 * stacks and then to a Board, including a replay up to a win. Record arrays run the other way, top
 * ball first, with 0 for a free slot.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "gameplay/rules/Board.h"
#include "gameplay/rules/MoveRules.h"

using namespace nGameplay::rules;

namespace {

// "3? 4 1 1": balls bottom first, '?' marks a hidden ball.
std::vector<BallState> Stack(const std::string& text) {
  std::vector<BallState> balls;
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    // The mark has to be read and cut off before the number is parsed, so that "3?" gives id 3
    // with hidden set. Blank text yields no tokens and therefore an empty stack.
    const bool hidden = token.back() == '?';
    if (hidden) token.pop_back();
    balls.push_back({std::stoi(token), hidden});
  }
  return balls;
}

struct MoveCase {
  const char* name;
  const char* source;
  const char* target;
  int targetCapacity;
  bool moveFree;
  // The id of the top ball, then how many visible balls of that id lie in a row from the top. A
  // hidden top still gives its id but a count of 0: "5?" is {5, 0}.
  TopRun run;
  // Balls that would leave the source if the target had room: the length of the run, but 1 for a
  // hidden top although its run is 0.
  int lift;
  bool accepted;
  // Compared only in accepted rows; in the refused rows the 0 is not checked.
  int carried;
};

class MoveRuleTable : public testing::TestWithParam<MoveCase> {};

TEST_P(MoveRuleTable, RunLiftAcceptanceAndCarry) {
  const MoveCase& c = GetParam();
  const auto source = Stack(c.source);
  const auto target = Stack(c.target);
  const TubeView targetView{target, c.targetCapacity};
  EXPECT_EQ(GetTopRun(source), c.run);
  EXPECT_EQ(LiftCount(source), c.lift);
  EXPECT_EQ(AcceptsDrop(source, targetView, c.moveFree), c.accepted);
  if (c.accepted) {
    EXPECT_EQ(CarryCount(source, targetView), c.carried);
  }
}

// In the first row three 1s are lifted, but the target holds two balls in four slots, so two are
// carried while the lift stays 3. The moveFree flag waives the colour match and not the capacity:
// 1s go onto a 2 with room, yet a full tube of 2s refuses. The name field becomes part of the test
// name, which GoogleTest requires to be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveRuleTable,
    testing::Values(
        MoveCase{"RunCutByFreeSlots", "2 1 1 1", "3 1", 4, false, {1, 3}, 3, true, 2},
        MoveCase{"RunFitsWhole", "2 1 1 1", "1", 4, false, {1, 3}, 3, true, 3},
        MoveCase{"RunIntoLargerEmptyTube", "1 1 1 1", "", 6, false, {1, 4}, 4, true, 4},
        MoveCase{"RunStopsAtOtherColour", "1 1 2 1", "", 4, false, {1, 1}, 1, true, 1},
        MoveCase{"HiddenBallsUnderRun", "3? 4? 1 1", "", 4, false, {1, 2}, 2, true, 2},
        MoveCase{"HiddenOfSameColourNeverJoins", "1? 1? 1", "1", 4, false, {1, 1}, 1, true, 1},
        MoveCase{"HiddenTopIsLiftedAndCarried", "3? 4? 2?", "", 4, false, {2, 0}, 1, true, 1},
        MoveCase{"LoneHiddenBall", "5?", "5", 4, false, {5, 0}, 1, true, 1},
        MoveCase{"TargetHiddenTopMatchesById", "2 6", "1? 6?", 4, false, {6, 1}, 1, true, 1},
        MoveCase{"ColourMismatchRefused", "1 1", "2", 4, false, {1, 2}, 2, false, 0},
        MoveCase{"MoveFreeWaivesColour", "1 1", "2", 4, true, {1, 2}, 2, true, 2},
        MoveCase{"FullTargetRefused", "1", "1 1 1", 3, false, {1, 1}, 1, false, 0},
        MoveCase{"MoveFreeNeverIntoFullTube", "1", "2 2 2", 3, true, {1, 1}, 1, false, 0},
        MoveCase{"EmptySourceRefused", "", "", 4, true, {0, 0}, 0, false, 0}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

struct CompletionCase {
  const char* name;
  const char* stack;
  int censusOfTop;  // balls of the top colour in the level (-1: the level lacks that colour)
  bool complete;
};

class CompletionTable : public testing::TestWithParam<CompletionCase> {};

TEST_P(CompletionTable, CompletionTest) {
  const CompletionCase& c = GetParam();
  const auto stack = Stack(c.stack);
  Census census;
  census.Add(9, 3);  // an unrelated colour
  // A count of -1 skips the entry, so the census knows nothing of colour 7 in the last row. The
  // empty check comes first because back() on an empty vector is undefined.
  if (!stack.empty() && c.censusOfTop >= 0) census.Add(stack.back().id, c.censusOfTop);
  EXPECT_EQ(IsComplete(stack, census), c.complete);
}

// A tube is complete when it holds one colour and as many balls of it as the level has. Three 1s
// of four are not enough even if they fill their tube, and three 1s matching a census of 3 still
// fail with a 2 beneath them.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompletionTable,
    testing::Values(CompletionCase{"EmptyIsComplete", "", 0, true},
                    CompletionCase{"AllOfColourInLargerTube", "1 1 1 1", 4, true},
                    CompletionCase{"FullTubeWithPartOfColour", "1 1 1", 4, false},
                    CompletionCase{"HiddenBallsCount", "1? 1? 1 1", 4, true},
                    CompletionCase{"MixedColours", "2 1 1 1", 3, false},
                    CompletionCase{"ColourMissingFromCensus", "7 7", -1, false}),
    [](const testing::TestParamInfo<CompletionCase>& info) { return std::string(info.param.name); });

// Zeros are counted like other values, hence 2 for id 0. An unused id inside the range (2), one
// above it (99) and a negative one all answer 0 and must not index out of bounds.
TEST(Census, CountsRecordValuesAndAnswersZeroForMissingIds) {
  const Census census = Census::FromTubeArrays({{0, 0, 3, 1}, {1, 1, 3, 1}});
  EXPECT_EQ(census.Count(1), 4);
  EXPECT_EQ(census.Count(3), 2);
  EXPECT_EQ(census.Count(0), 2);
  EXPECT_EQ(census.Count(2), 0);
  EXPECT_EQ(census.Count(99), 0);
  EXPECT_EQ(census.Count(-1), 0);
  EXPECT_EQ(census.MaxId(), 3);
}

TEST(ApplyMove, RevealsTheNewTopAfterRunLeavesHiddenBalls) {
  auto source = Stack("3? 4? 1 1");
  auto target = Stack("");
  // The two visible 1s leave, which uncovers the hidden 4. One ball is revealed, so the 3 below
  // stays hidden and the new run is {4, 1}.
  EXPECT_EQ(ApplyMove(source, target, CarryCount(source, {target, 4})), 2);
  EXPECT_EQ(source, Stack("3? 4"));
  EXPECT_EQ(target, Stack("1 1"));
  EXPECT_EQ(GetTopRun(source), (TopRun{4, 1}));
}

TEST(ApplyMove, LiftedHiddenTopArrivesVisibleAndRevealsTheNext) {
  auto source = Stack("3? 2?");
  auto target = Stack("6");
  // The 2 lands on a 6 because this overload moves the count it is handed; colour is judged
  // separately by AcceptsDrop.
  EXPECT_EQ(ApplyMove(source, target, CarryCount(source, {target, 4})), 1);
  EXPECT_EQ(source, Stack("3"));
  EXPECT_EQ(target, Stack("6 2"));
}

TEST(Board, BuildsFromRecordArraysTopFirst) {
  // Capacity is the length of the array, 4 here, and is kept for the empty tube too, which lets
  // ToTubeArrays put the zeros back.
  const Board board = Board::FromTubeArrays({{0, 0, 3, 1}, {0, 0, 0, 0}});
  ASSERT_EQ(board.TubeCount(), 2);
  EXPECT_EQ(board.tubes[0].capacity, 4);
  EXPECT_EQ(board.tubes[0].balls, Stack("1 3"));
  EXPECT_EQ(board.tubes[1].capacity, 4);
  EXPECT_TRUE(board.tubes[1].balls.empty());
  EXPECT_EQ(board.ToTubeArrays(), (std::vector<std::vector<int>>{{0, 0, 3, 1}, {0, 0, 0, 0}}));
}

TEST(Board, HideModeShowsOnlyTheTopOfFullTubes) {
  // The second argument turns hiding on. The first tube has no zero, so it is full and its top 2
  // is visible; the second has two free slots, so even its top is hidden.
  const Board board = Board::FromTubeArrays({{2, 1, 2, 1}, {0, 0, 3, 1}, {0, 5, 0, 5}}, true);
  EXPECT_EQ(board.tubes[0].balls, Stack("1? 2? 1? 2"));
  EXPECT_EQ(board.tubes[1].balls, Stack("1? 3?"));
  EXPECT_EQ(board.tubes[2].balls, Stack("5? 5?"));  // zeros are dropped wherever they stand
}

TEST(Board, NonFullHiddenTubeStillGivesUpItsTopBall) {
  Board board = Board::FromTubeArrays({{0, 0, 3, 1}, {0, 0, 0, 0}}, true);
  EXPECT_EQ(MoveCount(board, {0, 1}), 1);
  EXPECT_EQ(ApplyMove(board, {0, 1}), 1);
  EXPECT_EQ(board.tubes[0].balls, Stack("1"));
  EXPECT_EQ(board.tubes[1].balls, Stack("3"));
}

TEST(Board, RefusesMovesOntoItselfAndOutsideTheBoard) {
  Board board = Board::FromTubeArrays({{0, 0, 1, 1}, {0, 0, 0, 0}});
  EXPECT_FALSE(CanMove(board, {0, 0}));
  EXPECT_FALSE(CanMove(board, {0, 2}));
  EXPECT_FALSE(CanMove(board, {-1, 1}));
  EXPECT_FALSE(CanMove(board, {1, 0}));  // empty source
  // A refused move returns 0 and must leave the board equal to a freshly built one.
  EXPECT_EQ(ApplyMove(board, {1, 0}), 0);
  EXPECT_EQ(board, Board::FromTubeArrays({{0, 0, 1, 1}, {0, 0, 0, 0}}));
}

TEST(Board, ReplayReachesAWinAndReportsTheFirstRefusedMove) {
  const std::vector<std::vector<int>> record{{1, 2, 1, 2}, {2, 1, 2, 1}, {0, 0, 0, 0}};
  Board board = Board::FromTubeArrays(record);
  const Census census = Census::FromTubeArrays(record);
  EXPECT_FALSE(IsWon(board, census));
  // Bottom first, the tubes start as "2 1 2 1", "1 2 1 2" and empty. After four moves they are "2
  // 1", "1 2 2 2" and "1 1"; the fifth takes the 1 off tube 0, the sixth brings three 2s back to
  // it, and the last joins the fourth 1 to tube 2, leaving tube 1 empty.
  const std::vector<Move> solution{{0, 2}, {1, 0}, {1, 2}, {0, 1}, {0, 2}, {1, 0}, {1, 2}};
  // Replaying changes the board it is given, so the win is played on a copy and the second replay
  // below starts from the untouched position. The result is the index of the first refused move,
  // or -1 if none was refused.
  Board played = board;
  const int refused = ReplayMoves(played, solution);
  ASSERT_EQ(refused, -1) << Describe(played);
  EXPECT_TRUE(IsWon(played, census)) << Describe(played);

  EXPECT_EQ(ReplayMoves(board, {{0, 2}, {0, 2}}), 1);  // tube 0 then shows 2 over the 1s in tube 2
}

}  // namespace

namespace {

TEST(ToBallStates, ViewsAnyStackOfBallObjects) {
  struct Ball {
    int colour;
    bool covered;
  };
  const std::vector<Ball> stack{{3, true}, {5, false}, {5, false}};
  // The callback translates each object into a BallState, so a caller can use the rules with its
  // own ball type as long as its stack is bottom first.
  const auto states = ToBallStates(stack, [](const Ball& b) { return BallState{b.colour, b.covered}; });
  EXPECT_EQ(states, Stack("3? 5 5"));
  EXPECT_EQ(GetTopRun(states), (TopRun{5, 2}));
}

}  // namespace
