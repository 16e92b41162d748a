/*
 * Runs a panel through waking, showing and hiding, with IsShow as the state that decides which
 * calls count. SShow and HHide return at once when the panel is already in the wanted state;
 * otherwise each flips IsShow, stops the opposite tweens and plays its own, whose end leads to
 * OnShowDone or OnHideDone. IsShow changes before any hook or signal runs, so a listener may call
 * back into the panel.
 */
#include "ui/panels/PanelUI.h"

#include "engine/present/ui/UIRect.h"
#include "ui/panels/UiController.h"

namespace lib::tarn::UI::BaseUI {

void PanelUI::Awake() {
  if (!panelGroup) {
    panelGroup = &GetObject().GetWorld().CreateObject("PanelGroup", &GetObject());
    eng::RequireRect(*panelGroup).Stretch();
  }
  inputGroup_ = GetObject().GetComponent<eng::CanvasGroup>();
  if (!inputGroup_) inputGroup_ = &GetObject().AddComponent<eng::CanvasGroup>();
  Build();
  // Must follow Build, which adds the tweens collected here. The panel is then switched off and
  // registered last, when it is complete.
  InitTween();
  DisablePanel();
  SetTakesTaps(false);
  if (auto* ui = nUI::UiController::gInstance) ui->RegisterPanel(*this);
}

void PanelUI::OnDestroy() {
  if (auto* ui = nUI::UiController::gInstance) ui->UnregisterPanel(*this);
}

void PanelUI::InitTween() {
  tmShow.InitTween(GetObject(), SHOW_TWEEN_ID);
  tmHide.InitTween(GetObject(), HIDE_TWEEN_ID);
}

void PanelUI::SShow() {
  if (IsShow) return;
  EnablePanel();
  IsShow = true;
  SetTakesTaps(true);
  // A hide still under way would otherwise go on fading and shrinking the panel while it shows.
  tmHide.StopAllTween();
  OnShown();
  tmShow.Play([this] { OnShowDone(); });
  onShow.Raise();
}

void PanelUI::HHide() {
  if (!IsShow) return;
  IsShow = false;
  SetTakesTaps(false);
  tmShow.StopAllTween();
  tmHide.Play([this] { OnHideDone(); });
  onHide.Raise();
}

void PanelUI::OnShowDone() {
  // A copy: the callback may replace itself.
  if (const auto fixed = onShowDoneFixedTransition) fixed();
  onShowDone.Raise();
}

void PanelUI::OnHideDone() {
  if (const auto fixed = onHideDoneFixedTransision) fixed();
  onHideDone.Raise();
  // A listener may have shown the panel again; then it stays on.
  if (!IsShow) DisablePanel();
}

void PanelUI::EnablePanel() {
  if (panelGroup) panelGroup->SetActive(true);
}

void PanelUI::DisablePanel() {
  if (panelGroup) panelGroup->SetActive(false);
}

bool PanelUI::TakesTaps() const { return IsShow && inputGroup_ && inputGroup_->Interactable(); }

void PanelUI::SetTakesTaps(bool takes) {
  if (!inputGroup_) return;
  inputGroup_->SetInteractable(takes);
  inputGroup_->SetBlocksTaps(takes);
}

}  // namespace lib::tarn::UI::BaseUI
