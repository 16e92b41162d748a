#pragma once
// The daily challenge's pop-up: the calendar of the current month with today marked. It
// promises nothing more: a day's challenge is not defined yet.
#include "ui/daily/CalendarController.h"
#include "ui/panels/PopupUI.h"

namespace nUI {

class PopUpDailyChallenge : public lib::tarn::UI::BaseUI::PopupUI<PopUpDailyChallenge> {
 public:
  nDailyChallenge::CalendarController* calendar = nullptr;
  eng::Object* btnClose = nullptr;

 protected:
  void Build() override;
  // Every opening shows today's month with today selected.
  void OnShown() override;
};

// The pop-up on the pop-up canvas.
PopUpDailyChallenge& BuildDailyChallengePopup();

}  // namespace nUI
