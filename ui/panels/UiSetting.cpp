/*
 * Lays out the settings card in code and leaves five empty holders for buttons that are added from
 * elsewhere. Build makes everything once; the version text fills itself in through the component
 * attached to it.
 */
#include "ui/panels/UiSetting.h"

#include "engine/present/ui/UIImage.h"
#include "services/localization/LocalizedLabel.h"
#include "ui/panels/PanelArt.h"
#include "ui/panels/UiTextVersion.h"

namespace nUI {

using namespace nPanelArt;

namespace {
constexpr float kCardWidth = 900, kCardHeight = 1180;
constexpr float kRowWidth = 760, kRowHeight = 150;
}  // namespace

void UiSetting::Build() {
  if (!gInstance) gInstance = this;
  btnBack = &AddButton(*panelGroup, "BtnBack", {{0, 1}, {0, 1}, {40, -36}, {140, 140}},
                       Look(kBlue, "icon_back"), [this] { ClickBack(); });

  auto& content = AddStretched(*panelGroup, "Content");
  auto& card = AddHolder(content, "Card", Centre({0, 40}, {kCardWidth, kCardHeight}));
  AddSliced(card, "Face", "card", Centre({0, 0}, {kCardWidth, kCardHeight}), kCard);
  // The header: a tinted band with the title, the card's top edge curving over it.
  AddSliced(card, "Header", "button", {{0.5f, 1}, {0.5f, 0.5f}, {0, -20}, {620, 150}}, kPurple, 0.8f);
  auto& title = AddLabel(card, "Title", {{0.5f, 1}, {0.5f, 0.5f}, {0, -14}, {580, 150}}, 72, "Setting.Title");
  title.text->SetOutline(4, kInk);

  // Rows hang from the card's top edge by their centres, so y is negative. Full rows are 190 units
  // apart and 150 high, which leaves 40 between them.
  const auto row = [&](const char* name, float y, float width = kRowWidth, float x = 0) {
    return &AddHolder(card, name, {{0.5f, 1}, {0.5f, 0.5f}, {x, y}, {width, kRowHeight}});
  };
  languageSlot = row("LanguageSlot", -230);
  // Two halves with a gap of 30 share one row: each is (760 - 30) / 2 = 365 wide with its centre
  // 197.5 from the middle, so they span -380 to -15 and 15 to 380.
  const float half = (kRowWidth - 30) / 2;
  soundSlot = row("SoundSlot", -420, half, -(half + 30) / 2);
  vibrationSlot = row("VibrationSlot", -420, half, (half + 30) / 2);
  rateSlot = row("RateSlot", -610);
  privacySlot = row("PrivacySlot", -800);

  // The card's bottom is at 40 - 590 = -550 and the text's centre 70 below it, at -620. A change
  // of card height moves the text along.
  auto& version = AddLabel(content, "TxtVersion", Centre({0, 40 - kCardHeight / 2 - 70}, {800, 70}), 44,
                           "Setting.Version", eng::Color{1, 1, 1, 0.75f});
  txtVersion = &version.GetObject();
  // It must sit on the label's own object, because its Start looks for the LocalizedLabel there.
  txtVersion->AddComponent<nText::UiTextVersion>();

  AddShowHideTweens(GetObject(), "PanelGroup/Content");
}

void UiSetting::OnDestroy() {
  if (gInstance == this) gInstance = nullptr;
  PanelUI::OnDestroy();
}

}  // namespace nUI
