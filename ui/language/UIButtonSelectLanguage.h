#pragma once
// One row of the language pop-up: a tap stores the row's language as the player's at once and
// marks it in the pop-up; the texts of the game change only when the pop-up is confirmed.
#include "engine/core/Ref.h"
#include "engine/present/ui/UIText.h"
#include "services/localization/LocalizationController.h"
#include "ui/toolkit/UIButton.h"

namespace nLocalization {

class UIButtonSelectLanguage : public lib::tarn::UI::Button::UIButton {
 public:
  TypeLanguage typeLanguage = TypeLanguage::English;
  eng::Ref<eng::UIText> txtLanguage;  // the row's language name, in its own script

  std::string_view LanguageName() const { return LocalizationController::NameOf(typeLanguage); }

 protected:
  void OnClick() override;
};

}  // namespace nLocalization
