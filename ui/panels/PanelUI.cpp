#include "ui/panels/PanelUI.h"

#include "engine/present/ui/UIRect.h"
#include "ui/panels/UiController.h"

namespace lib::tarn::UI::BaseUI {

void PanelUI::Awake() {
  if (!panelGroup) {
    panelGroup = &GetObject().GetWorld().CreateObject("PanelGroup", &GetObject());
    eng::RequireRect(*panelGroup).Stretch();
  }
  Build();
  DisablePanel();
  if (auto* ui = nUI::UiController::gInstance) ui->RegisterPanel(*this);
}

void PanelUI::OnDestroy() {
  if (auto* ui = nUI::UiController::gInstance) ui->UnregisterPanel(*this);
}

void PanelUI::SShow() {
  if (IsShow) return;
  EnablePanel();
  IsShow = true;
  OnShown();
  onShow.Raise();
}

void PanelUI::HHide() {
  if (!IsShow) return;
  IsShow = false;
  DisablePanel();
  onHide.Raise();
}

void PanelUI::EnablePanel() {
  if (panelGroup) panelGroup->SetActive(true);
}

void PanelUI::DisablePanel() {
  if (panelGroup) panelGroup->SetActive(false);
}

}  // namespace lib::tarn::UI::BaseUI
