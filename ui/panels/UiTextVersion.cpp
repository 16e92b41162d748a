/*
 * Finds the translated label on its own object at start and puts the version string into it, or
 * logs a warning when there is no label.
 */
#include "ui/panels/UiTextVersion.h"

#include "engine/core/Log.h"
#include "services/localization/LocalizedLabel.h"

namespace nUI::nText {

const char* UiTextVersion::ApplicationVersion() { return "1.0.0"; }

void UiTextVersion::Start() {
  auto* label = GetObject().GetComponent<nLocalization::LocalizedLabel>();
  if (!label) {
    eng::Log::Warning("The version text has no translated text to show it in: " + GetObject().Name());
    return;
  }
  label->SetValue(ApplicationVersion());
}

}  // namespace nUI::nText
