#pragma once
// The in-game panel: the level title and the in-game controls (the booster and home/replay
// buttons live under `uiGroup`), and the skip button.
#include <string>

#include "engine/present/ui/UIText.h"
#include "ui/toolkit/Singleton.h"

namespace nUI {

class UiIngame : public lib::tarn::sSingleton<UiIngame> {
 public:
  eng::Object* panelGroup = nullptr;  // everything visible of the panel
  eng::UIText* txtLevel = nullptr;
  eng::Object* uiGroup = nullptr;
  eng::Object* btnSkipLevel = nullptr;
  bool IsShow = false;

  void SShow();
  void HHide();
  void UpdateTextLevel(const std::string& text);
  void ShowUI(bool isShow);
  void ShowBtnSkipLevel(bool isShow);

  const std::string& LevelText() const { return levelText_; }

 protected:
  void Init() override;

 private:
  std::string levelText_;
};

}  // namespace nUI
