/*
 * Keeps a text element in step with its key, its values and the current language: the setters
 * store their arguments and run Localize, and Awake subscribes the same step to language changes.
 */
#include "services/localization/LocalizedLabel.h"

#include "services/localization/LocalizationController.h"

namespace nLocalization {

void LocalizedLabel::Awake() {
  Localize();
  // The callback holds this, so OnDestroy has to drop the subscription.
  languageChanged_ = LocalizationController::OnLanguageChanged([this] { Localize(); });
}

void LocalizedLabel::OnDestroy() { languageChanged_.Reset(); }

void LocalizedLabel::Localize() {
  if (LocalizationKey.empty()) return;
  if (!text) text = GetObject().GetComponent<eng::UIText>();
  if (eng::UIText* label = text.Get()) label->SetText(LocalizationController::Translate(LocalizationKey, insertValues));
  // Runs even when the object has no text element to fill.
  if (onLocalize) onLocalize();
}

void LocalizedLabel::SetKey(std::string key) {
  LocalizationKey = std::move(key);
  Localize();
}

void LocalizedLabel::SetKey(std::string key, std::vector<std::string> values) {
  LocalizationKey = std::move(key);
  insertValues = std::move(values);
  Localize();
}

void LocalizedLabel::SetValue(std::string value) { SetValues({std::move(value)}); }

void LocalizedLabel::SetValues(std::vector<std::string> values) {
  insertValues = std::move(values);
  Localize();
}

}  // namespace nLocalization
