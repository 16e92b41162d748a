#pragma once
// One cell of the calendar's grid: the day number it shows, the highlight of the selected day,
// a ring round today, and its tap, which reports the day number.
#include <functional>

#include "engine/core/Object.h"
#include "engine/present/ui/UIText.h"

namespace nDailyChallenge {

class CalendarDateItem : public eng::Component {
 public:
  int day = 0;
  eng::UIText* txtDay = nullptr;
  eng::Object* groupSelecting = nullptr;  // shown on the selected day
  eng::Object* groupToday = nullptr;      // shown on today
  std::function<void(int day)> onClick;

  void SetDay(int value);
  void SetSelect(bool isSelect);
  void SetToday(bool isToday);
  // The reaction to a tap on the cell.
  void OnTap();
};

// A cell of `size` canvas units below `parent`, hidden until the calendar gives it a day.
CalendarDateItem& BuildCalendarDateItem(eng::Object& parent, const char* name, eng::Vec2 position, eng::Vec2 size);

}  // namespace nDailyChallenge
