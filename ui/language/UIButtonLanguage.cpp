/*
 * Opens the language pop-up on a click and keeps the button's text on the player's current
 * language. The text is shown once on waking and again through a subscription whenever the
 * language changes, so confirming the pop-up updates the button without any call between the two.
 */
#include "ui/language/UIButtonLanguage.h"

#include "engine/core/Log.h"
#include "engine/present/ui/UIRect.h"
#include "services/localization/LocalizationController.h"
#include "services/localization/LocalizedLabel.h"
#include "tracking/TrackerLogEvent.h"
#include "ui/language/LanguageArt.h"
#include "ui/language/PopupLanguage.h"
#include "ui/toolkit/UIButtonFeedback.h"

namespace nLocalization {

void UIButtonLanguage::Awake() {
  UIButton::Awake();
  ShowLanguageName();
  languageChanged_ = LocalizationController::OnLanguageChanged([this] { ShowLanguageName(); });
}

void UIButtonLanguage::OnEnable() { art::RepaintLanguageArt(GetObject(), art::CanvasScaleOf(GetObject())); }

void UIButtonLanguage::OnDestroy() {
  // The subscription's callback holds a bare this, so it is dropped before the component goes.
  languageChanged_.Reset();
  UIButton::OnDestroy();
}

void UIButtonLanguage::OnClick() {
  if (auto* popup = PopupLanguage::gInstance) popup->SShow();
  else eng::Log::Error("No language pop-up to show");
  nTracker::TrackerLogEvent::TrackEventClickButton("setting_language", "");
  UIButton::OnClick();
}

// The name is each language's own ("Deutsch", "日本語"), so it reads the same in every language.
void UIButtonLanguage::ShowLanguageName() {
  // Inactive children count too, so the name is right even if the text is hidden when the language
  // changes.
  if (auto* label = GetObject().GetComponentInChildren<LocalizedLabel>(/*includeInactive=*/true))
    label->SetKey("Language." + LocalizationController::CurrentLanguage());
}

// The button component is added last: its Awake looks for the label among the children and gives
// it its key.
UIButtonLanguage& BuildLanguageButton(eng::Object& parent) {
  auto& object = parent.GetWorld().CreateObject("ButtonLanguage", &parent);
  eng::RequireRect(object).Stretch();
  eng::UIText& text = art::BuildLanguageButtonArt(object, art::CanvasScaleOf(parent));
  text.GetObject().AddComponent<LocalizedLabel>();
  object.AddComponent<lib::tarn::UI::Button::UIButtonScale2>().minScale = 0.94f;
  return object.AddComponent<UIButtonLanguage>();
}

}  // namespace nLocalization
