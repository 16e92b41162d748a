#pragma once
// The offer of a special level after every fifth normal level. Either answer moves the
// special-level sequence on by one (so every special level is offered once, played or not):
// Play takes the current special level's record and raises onClickPlay with it; No (or the
// close button) reports the declined level and raises onClickNo. The game flow starts the
// level that follows.
#include "engine/core/Signal.h"
#include "levels/format/LevelFormat.h"
#include "ui/panels/PopupUI.h"

namespace nUI {

class PopUpSpecialLevel : public lib::tarn::UI::BaseUI::PopupUI<PopUpSpecialLevel> {
 public:
  eng::Object* btnPlay = nullptr;
  eng::Object* btnNo = nullptr;
  eng::Object* btnClose = nullptr;

  eng::Signal<const nDataConfig::LevelData&> onClickPlay;  // the special level to start
  eng::Signal<> onClickNo;                                 // on to the next normal level

  void ClickPlay();
  void ClickNo();

 protected:
  void Build() override;
};

// The offer on the pop-up canvas.
PopUpSpecialLevel& BuildSpecialLevelOffer();

}  // namespace nUI
