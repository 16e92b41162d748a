/*
 * Runs the language pop-up: it builds the rows, marks the chosen language and settles the choice.
 * UserLanguage holds the choice while the pop-up is open, and currentLanguage holds the one it was
 * opened with. OK applies the first, while closing puts the second back and applies that. Build
 * must have made the rows and the tick before SetLanguageStatus can mark them.
 */
#include "ui/language/PopupLanguage.h"

#include "engine/core/Log.h"
#include "engine/present/ui/UIRect.h"
#include "services/localization/LocalizedLabel.h"
#include "ui/language/LanguageArt.h"
#include "ui/toolkit/UIButton.h"
#include "ui/toolkit/UIButtonFeedback.h"

namespace nLocalization {
namespace {

constexpr float kOpaque = 1.0f;
constexpr float kDimmed = 0.2f;

eng::Object& Child(eng::Object& parent, std::string name) { return parent.GetWorld().CreateObject(std::move(name), &parent); }

// The pop-up's own row: its face and name text, and the row's button.
void BuildRow(eng::Object& row) {
  eng::UIText& text = art::BuildLanguageRowArt(row, art::CanvasScaleOf(row));
  text.GetObject().AddComponent<LocalizedLabel>();
  // InitAllLanguages looks for this component on the row itself, and SetLanguageStatus dims the
  // text through it.
  row.AddComponent<UIButtonSelectLanguage>().txtLanguage = &text;
  row.AddComponent<lib::tarn::UI::Button::UIButtonScale2>().minScale = 0.96f;
}

void OnTap(eng::Object& object, std::function<void()> action) {
  object.AddComponent<lib::tarn::UI::Button::UIButton>().onClick.Add(std::move(action));
  object.AddComponent<lib::tarn::UI::Button::UIButtonScale2>().minScale = 0.94f;
}

}  // namespace

void PopupLanguage::Awake() {
  // The first pop-up keeps the place; a later one does not replace it.
  if (!gInstance) gInstance = this;
  PanelUI::Awake();
}

void PopupLanguage::OnDestroy() {
  PanelUI::OnDestroy();
  // Only the registered pop-up clears the pointer, so destroying another one leaves it valid.
  if (gInstance == this) gInstance = nullptr;
}

void PopupLanguage::Build() {
  const art::LanguagePopupParts parts = art::BuildLanguagePopupArt(*panelGroup, art::CanvasScaleOf(GetObject()));
  // Both children are found by the names that BuildLanguagePopupArt gives them; renaming one there
  // breaks this.
  parts.card->FindChild("Title")->AddComponent<LocalizedLabel>().SetKey("Language.Title");
  parts.ok->FindChild("Label")->AddComponent<LocalizedLabel>().SetKey("Common.OK");
  tfLanguages = parts.languages;
  goTick = parts.tick;
  btnOk = parts.ok;
  btnClose = parts.close;
  OnTap(*btnOk, [this] { OnClickOK(); });
  OnTap(*btnClose, [this] { OnClose(); });
  // A template set beforehand is kept. It must put a UIButtonSelectLanguage on the row object it
  // is given.
  if (!rowTemplate) rowTemplate = BuildRow;
  InitAllLanguages();
}

// One row per offered language, in the order of the languages.
void PopupLanguage::InitAllLanguages() {
  listLanguages.clear();
  for (size_t i = 0; i < LocalizationController::kOfferedLanguageCount; ++i) {
    // Relies on the offered languages being the first values of TypeLanguage, numbered from 0
    // without gaps.
    const auto language = static_cast<TypeLanguage>(i);
    const std::string name(LocalizationController::NameOf(language));
    eng::Object& row = Child(*tfLanguages, "Row" + name);
    rowTemplate(row);
    auto* button = row.GetComponent<UIButtonSelectLanguage>();
    if (!button) {
      eng::Log::Error("The language row template makes no UIButtonSelectLanguage: the " + name + " row is left out");
      continue;
    }
    // The same name serves the object, "Row" + name, and the text key, "Language." + name, so each
    // offered language needs such a key.
    button->typeLanguage = language;
    if (auto* label = row.GetComponentInChildren<LocalizedLabel>(/*includeInactive=*/true))
      label->SetKey("Language." + name);
    listLanguages.push_back(button);
  }
}

void PopupLanguage::SShow() {
  // A second call would overwrite currentLanguage with a choice not yet confirmed, and closing
  // could no longer undo it.
  if (IsShow) return;  // open already: the language it was opened with stays
  PanelUI::SShow();
  currentLanguage = LocalizationController::UserLanguage().Value();
  SetLanguageStatus();
}

// The window may have changed its scale since the pictures were painted.
void PopupLanguage::OnShown() { art::RepaintLanguageArt(GetObject(), art::CanvasScaleOf(GetObject())); }

// Gives the chosen row's name full opacity and the others 0.2, then moves the single tick to that
// row. It can be called again at any time, as it derives everything from UserLanguage.
void PopupLanguage::SetLanguageStatus() {
  const std::string language = LocalizationController::UserLanguage().Value();
  UIButtonSelectLanguage* chosen = nullptr;
  for (UIButtonSelectLanguage* row : listLanguages) {
    const bool current = row->LanguageName() == language;
    if (eng::UIText* text = row->txtLanguage.Get()) text->SetColor({1, 1, 1, current ? kOpaque : kDimmed});
    if (current) chosen = row;
  }
  if (!goTick) return;
  // Without a matching row the tick goes back to the list's container. The scale and position are
  // set again after the move because they are relative to the new parent.
  goTick->SetParent(chosen ? &chosen->GetObject() : tfLanguages, /*keepWorldPosition=*/false);
  goTick->GetTransform().SetLocalScale({1, 1, 1});
  eng::RequireRect(*goTick).SetAnchoredPosition({kTickX, 0});
}

void PopupLanguage::OnClickOK() {
  LocalizationController::SelectLanguage(LocalizationController::UserLanguage().Value());
  HHide();
}

void PopupLanguage::OnClose() {
  // Written back first, since the next line reads the value it applies from the same place.
  LocalizationController::UserLanguage().Value(currentLanguage);
  LocalizationController::SelectLanguage(LocalizationController::UserLanguage().Value());
  HHide();
}

PopupLanguage& BuildLanguagePopup(eng::Object& canvas) {
  auto& object = Child(canvas, "PopupLanguage");
  eng::RequireRect(object).Stretch();
  return object.AddComponent<PopupLanguage>();
}

}  // namespace nLocalization
