/*
 * Builds the offer card and turns its three buttons into two answers. Both answers check IsShow
 * first and hide the panel before raising their signal, so a second tap finds the offer closed.
 * Each path moves the special-level sequence on exactly once, and whatever concerns the offered
 * level is read before that step.
 */
#include "ui/panels/PopUpSpecialLevel.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/present/ui/UIRect.h"
#include "levels/LevelManager.h"
#include "playerdata/PersistentData.h"
#include "tracking/TrackerLogEvent.h"
#include "ui/panels/PopupLayout.h"

namespace nUI {

namespace layout = nUI::nPopupLayout;
using nController::PersistentData;
using nController::nLevelManager::LevelManager;

void PopUpSpecialLevel::Build() {
  constexpr float kHeight = 860, kPlayHeight = 150, kNoHeight = 130, kGap = 40;
  const layout::PopupCard card = layout::BuildPopupCard(*this, kHeight, kPlayHeight + kGap + kNoHeight,
                                                        "SpecialLevel.Title", [this] { ClickNo(); });
  card.message->SetKey("SpecialLevel.Offer");
  btnClose = card.closeButton;
  const float bottom = layout::CardBottom(kHeight);
  // Buttons are placed from the window's centre, stacked up from the bottom. For a height of 860
  // the bottom is -370, which puts No at -305 and Play at -125.
  btnPlay = &layout::AddCardButton(*card.window, "BtnPlay", "Menu.Play", layout::ButtonLook::Positive,
                                   {0, bottom + kNoHeight + kGap + kPlayHeight / 2}, {560, kPlayHeight},
                                   [this] { ClickPlay(); });
  btnNo = &layout::AddCardButton(*card.window, "BtnNo", "SpecialLevel.No", layout::ButtonLook::Negative,
                                 {0, bottom + kNoHeight / 2}, {560, kNoHeight}, [this] { ClickNo(); });
}

void PopUpSpecialLevel::ClickPlay() {
  if (!IsShow) return;  // one answer per offer
  // Fetched before IncreaseSpecialLevel, which would otherwise make this the record of the
  // following level. Without a record the answer counts as No, so the game flow still goes on.
  auto record = LevelManager::GetPlayingSpecialLevelData();
  if (!record) {
    eng::Log::Error("Special level cannot be played (no level record): on to the normal level");
    LevelManager::IncreaseSpecialLevel();
    HHide();
    onClickNo.Raise();
    return;
  }
  LevelManager::IncreaseSpecialLevel();
  HHide();
  onClickPlay.Raise(*record);
}

void PopUpSpecialLevel::ClickNo() {
  if (!IsShow) return;
  // Logged before the sequence moves on, so the event names the declined level; the stored value
  // counts from zero, so 4 is reported as 5.
  nTracker::TrackerLogEvent::LogEventDeclineSpecialLevel(PersistentData::PlayingLevelSpecial().Value() + 1);
  LevelManager::IncreaseSpecialLevel();
  HHide();
  onClickNo.Raise();
}

PopUpSpecialLevel& BuildSpecialLevelOffer() {
  auto& object = eng::GetWorld().CreateObject("PopUpSpecialLevel", &layout::PopupCanvas());
  eng::RequireRect(object).Stretch();
  return object.AddComponent<PopUpSpecialLevel>();
}

}  // namespace nUI
