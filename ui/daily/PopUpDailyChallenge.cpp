/*
 * Puts the calendar into the shared pop-up card. Build makes the card and the calendar and keeps a
 * pointer to it, which OnShown uses to return to today on each opening.
 */
#include "ui/daily/PopUpDailyChallenge.h"

#include "engine/core/World.h"
#include "engine/present/ui/UIRect.h"
#include "ui/panels/PopupLayout.h"

namespace nUI {

namespace layout = nUI::nPopupLayout;

namespace {
constexpr float kHeight = 1060;
constexpr float kTitleArea = 190;  // the card's padding and title
constexpr float kCalendarWidth = 780;
}  // namespace

void PopUpDailyChallenge::Build() {
  const layout::PopupCard card = layout::BuildPopupCard(*this, kHeight, 0, "Daily.Title", [this] { HHide(); });
  layout::KeepTitleOnOneLine(card);
  card.message->GetObject().SetActive(false);  // the calendar takes the message's place
  btnClose = card.closeButton;
  // The top lies 530 - 190 = 340 above the window's centre; the calendar is 774 high and so ends
  // at -434.
  calendar = &nDailyChallenge::BuildCalendar(*card.window, kCalendarWidth, kHeight / 2 - kTitleArea);
}

void PopUpDailyChallenge::OnShown() {
  if (calendar) calendar->ShowToday();
}

PopUpDailyChallenge& BuildDailyChallengePopup() {
  auto& object = eng::GetWorld().CreateObject("PopUpDailyChallenge", &layout::PopupCanvas());
  eng::RequireRect(object).Stretch();
  return object.AddComponent<PopUpDailyChallenge>();
}

}  // namespace nUI
