#include "ui/panels/UiIngame.h"

#include "engine/core/Log.h"
#include "engine/present/ui/UIRect.h"

namespace nUI {

void UiIngame::Build() {
  if (!gInstance) gInstance = this;
  auto& world = GetObject().GetWorld();
  if (!txtLevel) {
    auto& title = world.CreateObject("TxtLevel", panelGroup);
    eng::RequireRect(title).Place({0.5f, 1}, {0.5f, 1}, {0, -140}, {900, 120});
    txtLevel = &title.AddComponent<eng::UIText>();
    txtLevel->SetFontSize(72);
    txtLevel->SetWeight(eng::FontWeight::Bold);
    txtLevel->SetColor(eng::Color::White());
    txtLevel->SetShadow({0, -4}, {0, 0, 0, 0.35f});
  }
  if (!lblLevel) {
    lblLevel = &txtLevel->GetObject().AddComponent<nLocalization::LocalizedLabel>();
    lblLevel->text = txtLevel;
  }
  if (!uiGroup) {
    uiGroup = &world.CreateObject("UiGroup", panelGroup);
    eng::RequireRect(*uiGroup).Stretch();
  }
  if (!btnSkipLevel) {
    btnSkipLevel = &world.CreateObject("BtnSkipLevel", uiGroup);
    eng::RequireRect(*btnSkipLevel).Place({1, 1}, {1, 1}, {-40, -120}, {200, 120});
    btnSkipLevel->SetActive(false);
  }
}

void UiIngame::OnDestroy() {
  if (gInstance == this) gInstance = nullptr;
  PanelUI::OnDestroy();
}

void UiIngame::UpdateTextLevel(const std::string& text) {
  levelText_ = text;
  if (!lblLevel) return;
  if (text == "Special") lblLevel->SetKey("SpecialLevel.Title", {});
  else lblLevel->SetKey("Gameplay.Level", {text});
}

void UiIngame::ShowUI(bool isShow) {
  eng::Log::Info(std::string("ShowUI: ") + (isShow ? "True" : "False"));
  if (uiGroup) uiGroup->SetActive(isShow);
}

void UiIngame::ShowBtnSkipLevel(bool isShow) {
  if (btnSkipLevel) btnSkipLevel->SetActive(isShow);
}

}  // namespace nUI
