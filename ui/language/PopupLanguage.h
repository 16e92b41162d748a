#pragma once
// The language pop-up of the settings: one row per language the game offers (English to
// French; Portuguese is selectable by code only), the current one opaque and ticked, the
// others dimmed. A tapped row becomes the player's language at once; OK applies it to every
// text, the close button puts back and applies the language the pop-up was opened with.
//
//   nLocalization::BuildLanguagePopup(canvasObject);  // once, above the screens
//   nLocalization::PopupLanguage::gInstance->SShow();
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "ui/language/UIButtonSelectLanguage.h"
#include "ui/panels/PanelUI.h"

namespace nLocalization {

class PopupLanguage : public lib::tarn::UI::BaseUI::PanelUI {
 public:
  static constexpr float kTickX = -270;  // the tick's place in its row, left of the name

  static inline PopupLanguage* gInstance = nullptr;

  // Builds one row (a UIButtonSelectLanguage with its text) on the object it is given. The
  // rows are made when the pop-up wakes, so another template is set before that (on an object
  // not yet active); the pop-up's own look when unset.
  eng::World::TemplateBuilder rowTemplate;
  eng::Object* tfLanguages = nullptr;  // the rows' container
  eng::Object* goTick = nullptr;       // the check mark, moved under the current row
  eng::Object* btnOk = nullptr;
  eng::Object* btnClose = nullptr;
  std::string currentLanguage;  // the player's language when the pop-up was opened
  std::vector<UIButtonSelectLanguage*> listLanguages;

  // Shows the pop-up, remembers the player's language and marks its row.
  void SShow() override;
  // Each row opaque when its language is the player's, else at 0.2; the tick under the last
  // such row (under the container when none is).
  void SetLanguageStatus();
  // Applies the chosen language to every text, then hides.
  void OnClickOK();
  // Puts back the language the pop-up was opened with, applies it, then hides.
  void OnClose();

  void Awake() override;
  void OnDestroy() override;

 protected:
  void Build() override;
  void OnShown() override;

 private:
  void InitAllLanguages();
};

// Builds the pop-up as a child of the canvas object (after the screens, so it shows above them).
PopupLanguage& BuildLanguagePopup(eng::Object& canvas);

}  // namespace nLocalization
