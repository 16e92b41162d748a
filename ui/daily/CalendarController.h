#pragma once
// A month calendar: a grid of six weeks, Monday first, whose cells show the days of the
// displayed month; arrows step the displayed month or year (the day clamped to the target
// month's length, the selection keeping its number), and a tap on a day selects it and raises
// onDayChange with the displayed year, month and the day.
//
// When it is created it shows the month of today; each time it becomes active it selects
// today's day number. Today's cell carries a ring while its month is displayed.
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/present/ui/UIText.h"
#include "ui/daily/CalendarDateItem.h"

namespace nDailyChallenge {

class CalendarController : public eng::Component {
 public:
  eng::UIText* txtMonthYear = nullptr;
  std::vector<CalendarDateItem*> dateItems;  // the 42 cells, row by row, Monday first
  eng::DateTime displayedDate;               // a date inside the displayed month
  int selectDay = 0;
  eng::Signal<int, int, int> onDayChange;    // year, month, day

  CalendarController() = default;
  // With its caption and cells, so that its creation already fills them.
  CalendarController(eng::UIText* caption, std::vector<CalendarDateItem*> cells)
      : txtMonthYear(caption), dateItems(std::move(cells)) {}

  void Awake() override;
  void OnEnable() override;

  void YearPrev();
  void YearNext();
  void MonthPrev();
  void MonthNext();
  void OnClickDay(int day);
  void CreateCalendar();
  // Back to today's month with today selected (the calendar opened again).
  void ShowToday();

 private:
  void StepMonths(int months);
};

// A calendar below `parent`: its caption with the four arrows, the weekday names and the grid,
// `width` canvas units wide, its top at `top` (canvas units from the parent's centre).
CalendarController& BuildCalendar(eng::Object& parent, float width, float top);

}  // namespace nDailyChallenge
