#pragma once
// Tells the player that the board can no longer be won as it stands, and offers the ways on:
// undo (when a move can be taken back), add tube (when the board has room for one) and replay.
// The undo and add-tube buttons carry their stock as a badge, or the ad badge once it is spent.
// The pop-up says what was tapped through its signals; the game flow acts (with the same calls
// the booster buttons use) and closes it once the board has changed. The close button only
// closes.
#include "engine/core/Signal.h"
#include "engine/present/ui/UIText.h"
#include "ui/panels/PopupUI.h"

namespace nUI {

class PopUpStuckBoard : public lib::tarn::UI::BaseUI::PopupUI<PopUpStuckBoard> {
 public:
  eng::Object* btnUndo = nullptr;     // named "BtnUndo"
  eng::Object* btnAddTube = nullptr;  // named "BtnAddTube"
  eng::Object* btnReplay = nullptr;   // named "BtnReplay"
  eng::Object* btnClose = nullptr;

  eng::Signal<> onClickUndo;
  eng::Signal<> onClickAddTube;
  eng::Signal<> onClickReplay;

  // Opens with the offers that apply; the others are left out.
  void Show(bool offerUndo, bool offerAddTube);
  void ClickUndo();
  void ClickAddTube();
  void ClickReplay();
  void ClickClose();
  // The badges from the stocks as stored now.
  void RefreshStocks();

  // What a button's badge shows: its stock, or "AD" for the ad badge; empty without a badge.
  static std::string BadgeOf(const eng::Object* button);

 protected:
  void Build() override;
  void OnShown() override;
  void OnDestroy() override;

 private:
  void LayOut(bool offerUndo, bool offerAddTube);

  eng::Object* window_ = nullptr;
  eng::Subscription undoStock_;
};

// The pop-up on the pop-up canvas.
PopUpStuckBoard& BuildStuckBoardPopup();

}  // namespace nUI
