/*
 * Lays one month out on a fixed grid, leaving the cells before day 1 and after the last day at 0.
 */
#include "playerdata/daily/CalendarMonth.h"

namespace nDailyChallenge {

CalendarMonth MakeCalendarMonth(const eng::DateTime& date) {
  CalendarMonth grid;
  grid.year = date.Year();
  grid.month = date.Month();
  grid.days = eng::DateTime::DaysInMonth(grid.year, grid.month);
  grid.firstColumn = MondayFirstColumn(eng::DateTime::Make(grid.year, grid.month, 1)->DayOfWeek());
  // The longest case, 31 days from a Sunday, fills cells 6 to 36 of 42.
  for (int day = 1; day <= grid.days; ++day) grid.cells[size_t(grid.firstColumn + day - 1)] = day;
  return grid;
}

std::string MonthYearCaption(int year, int month) { return std::to_string(month) + " - " + std::to_string(year); }

}  // namespace nDailyChallenge
