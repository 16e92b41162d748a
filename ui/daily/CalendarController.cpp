/*
 * Builds a month calendar and keeps its grid in step with one date and one selected day number.
 * Stepping and returning to today replace displayedDate and then refill the same 42 cells through
 * CreateCalendar, so cells are reused and not rebuilt. A tap travels from the cell to OnClickDay,
 * which moves the highlight and raises onDayChange. BuildCalendar lays everything out around the
 * centre of its root and must finish the cells before it adds the controller.
 */
#include "ui/daily/CalendarController.h"

#include <string>

#include "engine/present/ui/UIRect.h"
#include "playerdata/daily/CalendarMonth.h"
#include "services/localization/LocalizedLabel.h"
#include "ui/panels/PanelArt.h"

namespace nDailyChallenge {

namespace art = nUI::nPanelArt;

void CalendarController::Awake() {
  displayedDate = eng::DateTime::Now();
  CreateCalendar();
}

// Selects by day number in whatever month is displayed, and raises onDayChange as a tap would.
void CalendarController::OnEnable() { OnClickDay(eng::DateTime::Now().Day()); }

void CalendarController::ShowToday() {
  displayedDate = eng::DateTime::Now();
  // The grid is refilled first, because OnClickDay compares each cell's day number and must find
  // those of the new month.
  CreateCalendar();
  OnClickDay(displayedDate.Day());
}

void CalendarController::YearPrev() { StepMonths(-12); }
void CalendarController::YearNext() { StepMonths(12); }
void CalendarController::MonthPrev() { StepMonths(-1); }
void CalendarController::MonthNext() { StepMonths(1); }

void CalendarController::StepMonths(int months) {
  const eng::DateTime moved = displayedDate.AddMonths(months);
  // The step is dropped whole before displayedDate changes, so the caption and the grid stay as
  // they were.
  if (moved.Year() < 1 || moved.Year() > 9999) return;  // the calendar's own ends
  displayedDate = moved;
  CreateCalendar();
}

// Refills the grid from displayedDate and selectDay without raising onDayChange, so stepping
// months tells listeners nothing.
void CalendarController::CreateCalendar() {
  const CalendarMonth month = MakeCalendarMonth(displayedDate);
  const eng::DateTime today = eng::DateTime::Now();
  const bool todaysMonth = today.Year() == month.year && today.Month() == month.month;
  for (size_t i = 0; i < dateItems.size(); ++i) {
    CalendarDateItem* item = dateItems[i];
    // Hidden first, so that a cell whose slot holds 0, or lies past the end of the month's cells,
    // stays hidden.
    item->GetObject().SetActive(false);
    const int day = i < month.cells.size() ? month.cells[i] : 0;
    if (day == 0) continue;
    item->GetObject().SetActive(true);
    item->SetDay(day);
    // The selection is only a number: with 31 selected, a month of 30 days shows no highlight, and
    // the next month with a 31st shows it again.
    item->SetSelect(day == selectDay);
    item->SetToday(todaysMonth && day == today.Day());
    // Set, not added: a cell reaches OnClickDay once however often the grid is made.
    item->onClick = [this](int tapped) { OnClickDay(tapped); };
  }
  if (txtMonthYear) txtMonthYear->SetText(MonthYearCaption(month.year, month.month));
}

// Hidden cells are compared too and may still hold an old day number; CreateCalendar sets their
// state again before they matter. The event is raised even when the same day is chosen twice.
void CalendarController::OnClickDay(int day) {
  selectDay = day;
  for (CalendarDateItem* item : dateItems) item->SetSelect(item->day == selectDay);
  onDayChange.Raise(displayedDate.Year(), displayedDate.Month(), day);
}

namespace {

constexpr float kCaptionRow = 110;
constexpr float kWeekdayRow = 64;
constexpr float kGridRow = 100;
constexpr float kArrow = 100;
constexpr const char* kWeekdayKeys[kCalendarColumns] = {"Daily.Mon", "Daily.Tue", "Daily.Wed", "Daily.Thu",
                                                       "Daily.Fri", "Daily.Sat", "Daily.Sun"};

nLocalization::LocalizedLabel& AddWeekday(eng::Object& parent, const char* key, eng::Vec2 position, float width,
                                          bool weekend) {
  auto& object = art::AddHolder(parent, key, art::Centre(position, {width, kWeekdayRow}));
  auto& text = object.AddComponent<eng::UIText>();
  text.SetFontSize(38);
  text.SetWeight(eng::FontWeight::Bold);
  text.SetColor(weekend ? eng::Color{0.86f, 0.36f, 0.42f, 1} : eng::Color{0.45f, 0.42f, 0.60f, 1});
  text.SetWrap(false);
  object.AddComponent<art::FitText>().fullSize = 38;
  auto& label = object.AddComponent<nLocalization::LocalizedLabel>();
  label.text = &text;
  label.SetKey(key);
  return label;
}

}  // namespace

CalendarController& BuildCalendar(eng::Object& parent, float width, float top) {
  // Six weeks of room whatever the month needs: 110 + 64 + 6 * 100 = 774 units.
  const float gridHeight = kCaptionRow + kWeekdayRow + 6 * kGridRow;
  auto& root = art::AddHolder(parent, "Calendar", art::Centre({0, top - gridHeight / 2}, {width, gridHeight}));
  const float column = width / kCalendarColumns;
  // Centre of the first column: for a width of 780 a column is about 111.4 wide and x0 is about
  // -334.3.
  const float x0 = -width / 2 + column / 2;
  const float y0 = gridHeight / 2;  // the calendar's top, from its centre

  // Caption: year and month arrows either side of "5 - 2024". The controller is added once its
  // cells exist (its creation fills them), the arrows after it.
  const float captionY = y0 - kCaptionRow / 2;
  auto& caption = art::AddHolder(root, "TxtMonthYear", art::Centre({0, captionY}, {width - 4 * kArrow - 40, kCaptionRow}));
  auto& captionText = caption.AddComponent<eng::UIText>();
  captionText.SetFontSize(62);
  captionText.SetWeight(eng::FontWeight::Bold);
  captionText.SetColor(art::kInk);

  for (int c = 0; c < kCalendarColumns; ++c)
    AddWeekday(root, kWeekdayKeys[c], {x0 + column * float(c), y0 - kCaptionRow - kWeekdayRow / 2}, column, c >= 5);

  std::vector<CalendarDateItem*> cells;
  auto& grid = art::AddHolder(root, "Grid", art::Centre({0, 0}, {width, gridHeight}));
  for (int i = 0; i < kCalendarCells; ++i) {
    // Cell 9 falls in row 1, column 2: the Wednesday of the second week.
    const int row = i / kCalendarColumns, col = i % kCalendarColumns;
    // Centres run downwards from the top at 387: row 0 lies at 387 - 110 - 64 - 50 = 163 and row 5
    // at -337, whose lower edge meets the root's bottom at -387.
    const eng::Vec2 at{x0 + column * float(col), y0 - kCaptionRow - kWeekdayRow - kGridRow * (float(row) + 0.5f)};
    const std::string name = "Day" + std::to_string(i);
    cells.push_back(&BuildCalendarDateItem(grid, name.c_str(), at, {column - 6, kGridRow - 6}));
  }

  auto& calendar = root.AddComponent<CalendarController>(&captionText, std::move(cells));
  // The click handler outlives this function, so it copies the controller's pointer and the step
  // instead of referring to locals.
  const auto arrow = [&](const char* name, const char* icon, float x, void (CalendarController::*step)()) {
    art::AddButton(root, name, art::Centre({x, captionY}, {kArrow, kArrow}), art::Look(art::kBlue, icon),
                   [c = &calendar, step] { (c->*step)(); });
  };
  // For a width of 780 the arrows sit at 340 and 224 from the centre. The inner ones begin at 174,
  // just clear of the caption, which is 340 wide and ends at 170.
  const float outer = width / 2 - kArrow / 2, inner = outer - kArrow - 16;
  arrow("BtnYearPrev", "icon_year_prev", -outer, &CalendarController::YearPrev);
  arrow("BtnMonthPrev", "icon_month_prev", -inner, &CalendarController::MonthPrev);
  arrow("BtnMonthNext", "icon_month_next", inner, &CalendarController::MonthNext);
  arrow("BtnYearNext", "icon_year_next", outer, &CalendarController::YearNext);
  return calendar;
}

}  // namespace nDailyChallenge
