/*
 * Builds one day cell of the calendar and switches its parts on and off. The calendar pushes the
 * number and both marks into it, and a tap hands the stored number back through onClick. The
 * setters skip parts that are null, so a cell without them still works.
 */
#include "ui/daily/CalendarDateItem.h"

#include <algorithm>
#include <string>

#include "engine/present/PictureMaker.h"
#include "engine/present/ui/UIButtonBase.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "ui/panels/PanelArt.h"
#include "ui/toolkit/UIButtonFeedback.h"

namespace nDailyChallenge {

namespace art = nUI::nPanelArt;

void CalendarDateItem::SetDay(int value) {
  day = value;
  if (txtDay) txtDay->SetText(std::to_string(value));
}

// The number turns white on the blue disc and goes back to ink without it.
void CalendarDateItem::SetSelect(bool isSelect) {
  if (groupSelecting) groupSelecting->SetActive(isSelect);
  if (txtDay) txtDay->SetColor(isSelect ? eng::Color::White() : art::kInk);
}

void CalendarDateItem::SetToday(bool isToday) {
  if (groupToday) groupToday->SetActive(isToday);
}

void CalendarDateItem::OnTap() {
  if (onClick) onClick(day);
}

CalendarDateItem& BuildCalendarDateItem(eng::Object& parent, const char* name, eng::Vec2 position, eng::Vec2 size) {
  auto& cell = art::AddHolder(parent, name, art::Centre(position, size));
  cell.AddComponent<eng::UIImage>().SetColor(eng::Color::Clear());  // the tap area
  auto& item = cell.AddComponent<CalendarDateItem>();
  // Sized by the shorter side to stay round: a cell 94 high gives about 86.5 units.
  const float disc = std::min(size.x, size.y) * 0.92f;
  const int pixels = int(disc);
  item.groupToday = &art::AddHolder(cell, "Today", art::Centre({0, 0}, {disc, disc}));
  item.groupToday->AddComponent<eng::UIImage>(eng::PictureMaker::Ring(pixels, 7, art::kGold, 1)).SetRaycastTarget(false);
  // Smaller than the ring's picture, so that today's ring still shows when today is also selected.
  item.groupSelecting = &art::AddHolder(cell, "Selecting", art::Centre({0, 0}, {disc * 0.84f, disc * 0.84f}));
  // Neither mark takes taps, which leaves them to the clear image on the cell.
  item.groupSelecting->AddComponent<eng::UIImage>(eng::PictureMaker::Circle(pixels, art::kBlue, 1)).SetRaycastTarget(false);
  auto& text = art::AddHolder(cell, "TxtDay", art::Centre({0, 2}, size)).AddComponent<eng::UIText>();
  text.SetFontSize(46);
  text.SetWeight(eng::FontWeight::Bold);
  item.txtDay = &text;
  cell.AddComponent<eng::UIButtonBase>().onClick.Add([ref = &item] { ref->OnTap(); });
  cell.AddComponent<lib::tarn::UI::Button::UIButtonScale2>().minScale = 0.9f;
  // Called after the parts are assigned, since it also gives the number its first colour.
  item.SetSelect(false);
  item.SetToday(false);
  cell.SetActive(false);
  return item;
}

}  // namespace nDailyChallenge
