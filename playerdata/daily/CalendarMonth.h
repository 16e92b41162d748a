#pragma once
// The grid of one month on plain data: six weeks of seven days, Monday first, each cell the day
// number it shows or 0 when it stays empty. The calendar screen draws it.
#include <array>
#include <string>

#include "engine/core/DateTime.h"

namespace nDailyChallenge {

inline constexpr int kCalendarColumns = 7;
inline constexpr int kCalendarCells = 6 * kCalendarColumns;

struct CalendarMonth {
  int year = 1;
  int month = 1;
  int firstColumn = 0;  // where day 1 stands: Monday 0 ... Sunday 6
  int days = 0;         // the month's length
  std::array<int, kCalendarCells> cells{};  // row by row; 0 for an empty cell
};

// The column of a day in a Monday-first week, from a day of the week counted from Sunday (0).
inline int MondayFirstColumn(int dayOfWeekFromSunday) { return (dayOfWeekFromSunday + 6) % 7; }

// The month that holds `date`.
CalendarMonth MakeCalendarMonth(const eng::DateTime& date);

// The caption of a month: its number, " - ", the year, without leading zeros ("5 - 2024").
std::string MonthYearCaption(int year, int month);

}  // namespace nDailyChallenge
