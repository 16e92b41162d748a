/*
 * Stores the tapped row's language first, then has the enclosing pop-up redraw its marks, which
 * follow the stored value.
 */
#include "ui/language/UIButtonSelectLanguage.h"

#include "ui/language/PopupLanguage.h"

namespace nLocalization {

void UIButtonSelectLanguage::OnClick() {
  LocalizationController::UserLanguage().Value(std::string(LanguageName()));
  if (auto* popup = GetObject().GetComponentInParent<PopupLanguage>()) popup->SetLanguageStatus();
  UIButton::OnClick();
}

}  // namespace nLocalization
