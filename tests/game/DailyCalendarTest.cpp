// The daily challenge's calendar in the real game, opened from the menu's button and driven by
// taps: the month of today with today marked, the grid of each month, the month and year
// steps that clamp the day, and the day a tap selects.
#include <string>
#include <tuple>
#include <vector>

#include "GameFixture.h"
#include "engine/core/DateTime.h"
#include "playerdata/PersistentData.h"
#include "ui/daily/PopUpDailyChallenge.h"
#include "ui/panels/UiMenu.h"

using namespace testing_game;
using eng::DateTime;
using nController::PersistentData;
using nDailyChallenge::CalendarController;
using nUI::PopUpDailyChallenge;

namespace {

class DailyCalendarTest : public GameTest {
 protected:
  void StartOnTheMenu(const DateTime& today) {
    DateTime::FixNow(today);
    PersistentData::Init();
    PersistentData::PlayingLevel().Value(3);
    StartGame();
    eng::FrameRunner::Run(3);
  }
  void Open() {
    ASSERT_TRUE(game_->TapButton(nUI::UiMenu::gInstance->btnDaily));
    ASSERT_TRUE(game_->RunUntil([] { return PopUpDailyChallenge::gInstance->TakesTaps(); }, 120));
    eng::FrameRunner::RunSeconds(0.5f);  // its show animation
  }
  void Close() {
    ASSERT_TRUE(game_->TapButton(PopUpDailyChallenge::gInstance->btnClose));
    eng::FrameRunner::RunSeconds(0.5f);
  }
  static CalendarController& Calendar() { return *PopUpDailyChallenge::gInstance->calendar; }
  bool Tap(const char* button) { return game_->TapButton(Calendar().GetObject().FindChild(button)); }
  static std::string Caption() { return Calendar().txtMonthYear->Text(); }
  // The grid as shown: the day number of each cell, 0 for a hidden one.
  static std::vector<int> Shown() {
    std::vector<int> days;
    for (const auto* item : Calendar().dateItems) days.push_back(item->GetObject().ActiveSelf() ? item->day : 0);
    return days;
  }
  static int FirstShownCell() {
    const auto days = Shown();
    for (size_t i = 0; i < days.size(); ++i)
      if (days[i] != 0) return int(i);
    return -1;
  }
  static int ShownDays() {
    int count = 0;
    for (int day : Shown()) count += day != 0 ? 1 : 0;
    return count;
  }
  // The days whose cell shows the selection highlight, and those with the ring of today.
  static std::vector<int> Marked(bool today) {
    std::vector<int> days;
    for (const auto* item : Calendar().dateItems)
      if (item->GetObject().ActiveSelf() && (today ? item->groupToday : item->groupSelecting)->ActiveSelf())
        days.push_back(item->day);
    return days;
  }
  static eng::Object* CellOf(int day) {
    for (auto* item : Calendar().dateItems)
      if (item->GetObject().ActiveSelf() && item->day == day) return &item->GetObject();
    return nullptr;
  }
};

TEST_F(DailyCalendarTest, OpensOnTodaysMonthWithTodayMarked) {
  struct Case {
    DateTime today;
    const char* caption;
    int firstCell;  // the column of day 1 in the first row, Monday first
    int days;
  };
  const Case cases[] = {
      {*DateTime::Make(2024, 9, 18, 10), "9 - 2024", 6, 30},   // begins on a Sunday
      {*DateTime::Make(2024, 7, 4, 23, 59), "7 - 2024", 0, 31},  // begins on a Monday
      {*DateTime::Make(2024, 2, 29, 0, 1), "2 - 2024", 3, 29},   // leap February
  };
  StartOnTheMenu(cases[0].today);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    DateTime::FixNow(c.today);
    Open();
    EXPECT_EQ(Caption(), c.caption);
    EXPECT_EQ(FirstShownCell(), c.firstCell);
    EXPECT_EQ(ShownDays(), c.days);
    EXPECT_EQ(Marked(false), std::vector<int>{c.today.Day()}) << "today is selected";
    EXPECT_EQ(Marked(true), std::vector<int>{c.today.Day()}) << "and ringed";
    Close();
  }
}

TEST_F(DailyCalendarTest, StepsClampTheDayAndKeepTheSelectedNumber) {
  StartOnTheMenu(*DateTime::Make(2024, 1, 31, 12));
  std::vector<std::tuple<int, int, int>> changes;
  Open();
  auto listening = Calendar().onDayChange.Connect([&](int y, int m, int d) { changes.emplace_back(y, m, d); });
  struct Step {
    const char* button;
    const char* caption;
    const char* displayed;  // the displayed date after the step
    int days;
    std::vector<int> selected;  // the selection keeps its number, 31, where the month has one
    std::vector<int> ringed;    // today's ring, in today's month only
  };
  const Step steps[] = {
      {"BtnMonthNext", "2 - 2024", "2024-02-29", 29, {}, {}},  // 31 January: the last day of February
      {"BtnYearNext", "2 - 2025", "2025-02-28", 28, {}, {}},   // no 29 February in 2025
      {"BtnMonthNext", "3 - 2025", "2025-03-28", 31, {31}, {}},  // the day stays clamped
      {"BtnYearPrev", "3 - 2024", "2024-03-28", 31, {31}, {}},
      {"BtnMonthPrev", "2 - 2024", "2024-02-28", 29, {}, {}},
      {"BtnMonthPrev", "1 - 2024", "2024-01-28", 31, {31}, {31}},
      {"BtnYearPrev", "1 - 2023", "2023-01-28", 31, {31}, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.caption);
    ASSERT_TRUE(Tap(s.button));
    EXPECT_EQ(Caption(), s.caption);
    EXPECT_EQ(Calendar().displayedDate.Date().ToIsoString().substr(0, 10), s.displayed);
    EXPECT_EQ(ShownDays(), s.days);
    EXPECT_EQ(Marked(false), s.selected);
    EXPECT_EQ(Marked(true), s.ringed);
  }
  EXPECT_TRUE(changes.empty()) << "a step selects nothing";

  ASSERT_TRUE(game_->TapButton(CellOf(14)));
  EXPECT_EQ(changes, (std::vector<std::tuple<int, int, int>>{{2023, 1, 14}})) << "once, after seven new grids";
  EXPECT_EQ(Marked(false), std::vector<int>{14});

  Close();  // opened again: today's month, today selected
  Open();
  EXPECT_EQ(Caption(), "1 - 2024");
  EXPECT_EQ(Marked(false), std::vector<int>{31});
  EXPECT_EQ(Marked(true), std::vector<int>{31});
}

}  // namespace
