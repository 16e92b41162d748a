/*
 * Runs one test body over a table of tap sequences and compares the board, the selected tube and,
 * where given, a log line. Each row builds its tubes, sets IsMoveFree, taps with a single frame
 * run after each tap, then settles before anything is compared. A new rule is covered by adding a
 * row to kCases.
 */
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "engine/core/Log.h"

using namespace testing_board;

namespace {

struct TapCase {
  const char* name;
  // Top slot first, 0 for a free slot: {0, 1} holds one ball with room above it.
  std::vector<std::vector<int>> tubes;
  std::vector<int> taps;
  bool moveFree;
  std::vector<std::vector<int>> after;  // board after the taps and the flights
  int selected;                         // index of the selected tube, -1 for none
  const char* logLine;                  // a line the taps must have written, or nullptr
};

class TapTable : public BoardTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTable, LeadsToTheExpectedBoard) {
  const TapCase& c = GetParam();
  eng::LogCapture log;
  Build(c.tubes);
  controller_->IsMoveFree = c.moveFree;
  for (int t : c.taps) {
    Tap(size_t(t));
    eng::FrameRunner::Run(1);
  }
  Settle();
  for (size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(Ids(i), c.after[i]) << c.name << " tube " << i;
  nGameplay::Tube* expected = c.selected < 0 ? nullptr : &tube(size_t(c.selected));
  EXPECT_EQ(controller_->selectingTube, expected) << c.name;
  if (c.logLine) {
    EXPECT_TRUE(log.Contains(c.logLine)) << c.name;
  }
}

// In the run cut by free slots, three 1s lie on top of tube 0 but tube 1 has two free slots, so
// two balls move and one stays. A selection is left only where the last tap selects or reselects a
// tube.
const TapCase kCases[] = {
    {"empty tube with nothing selected", {{0, 0}, {1, 1}}, {0}, false, {{0, 0}, {1, 1}}, -1, "Tube is empty"},
    {"first tap selects", {{0, 1}, {0, 0}}, {0}, false, {{0, 1}, {0, 0}}, 0, nullptr},
    {"second tap on the same tube puts back", {{0, 1}, {0, 0}}, {0, 0}, false, {{0, 1}, {0, 0}}, -1, nullptr},
    {"empty target takes the run", {{2, 2, 1}, {0, 0, 0}}, {0, 1}, false, {{0, 0, 1}, {0, 2, 2}}, -1, nullptr},
    {"run cut by free slots", {{1, 1, 1, 2}, {0, 0, 1, 2}}, {0, 1}, false, {{0, 0, 1, 2}, {1, 1, 1, 2}}, -1, nullptr},
    {"other colour reselects", {{0, 1}, {0, 2}}, {0, 1}, false, {{0, 1}, {0, 2}}, 1, nullptr},
    {"full target reselects", {{0, 1}, {1, 1}}, {0, 1}, false, {{0, 1}, {1, 1}}, 1, nullptr},
    {"move free waives the colour", {{0, 1}, {0, 2}}, {0, 1}, true, {{0, 0}, {1, 2}}, -1, "move ok"},
    {"move free never fills a full tube", {{0, 1}, {2, 2}}, {0, 1}, true, {{0, 1}, {2, 2}}, 1, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, TapTable, ::testing::ValuesIn(kCases));

}  // namespace
