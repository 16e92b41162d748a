/*
 * Builds a title, a level line and one button for the menu and for the end-of-level screen, and
 * turns a tap into a signal. Build creates the objects and claims gInstance if it is free, and
 * OnDestroy gives it up. The menu fills its level line each time it is shown, through the label
 * that the shared builder left in lblLevel.
 */
#include "ui/panels/SimplePanels.h"

#include "engine/core/Log.h"
#include "engine/present/PictureMaker.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/UIButtonBase.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "gameplay/GameplayController.h"
#include "playerdata/PersistentData.h"
#include "services/localization/LocalizedLabel.h"
#include "ui/toolkit/UIButtonFeedback.h"

namespace nUI {
namespace {

// The position runs from the parent's centre to the text's own centre, with y upwards: the title's
// 420 lies above the middle.
eng::UIText& AddText(eng::Object& parent, const char* name, eng::Vec2 position, eng::Vec2 size, float fontSize) {
  auto& object = parent.GetWorld().CreateObject(name, &parent);
  eng::RequireRect(object).Place({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  auto& text = object.AddComponent<eng::UIText>();
  text.SetFontSize(fontSize);
  text.SetWeight(eng::FontWeight::Bold);
  text.SetColor(eng::Color::White());
  text.SetShadow({0, -4}, {0, 0, 0, 0.35f});
  return text;
}

// A text showing the translation of `key`, following the language.
nLocalization::LocalizedLabel& AddLabel(eng::Object& parent, const char* name, eng::Vec2 position, eng::Vec2 size,
                                        float fontSize, std::string key = {}) {
  eng::UIText& text = AddText(parent, name, position, size, fontSize);
  auto& label = text.GetObject().AddComponent<nLocalization::LocalizedLabel>();
  label.text = &text;
  // Without a key the label is left unset, for text that needs arguments known only later, as the
  // level line does.
  if (!key.empty()) label.SetKey(std::move(key));
  return label;
}

}  // namespace

// Needs panelGroup to exist already, since it is dereferenced unchecked. Sets txtTitle, lblLevel
// and txtLevel on the way.
eng::Object& SimplePanel::BuildTitleAndButton(const std::string& titleKey, const std::string& buttonKey,
                                              std::function<void()> onClick) {
  auto& world = GetObject().GetWorld();
  txtTitle = AddLabel(*panelGroup, "Title", {0, 420}, {1000, 180}, 110, titleKey).text.Get();
  lblLevel = &AddLabel(*panelGroup, "Level", {0, 260}, {1000, 120}, 64);
  txtLevel = lblLevel->text.Get();

  constexpr float kCanvasScale = 0.5f;  // pictures drawn for a 540-pixel-wide window
  const eng::Vec2 size{560, 170};
  auto& button = world.CreateObject("Button", panelGroup);
  eng::RequireRect(button).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -380}, size);
  // The picture is drawn at half scale, so the corner radius of 40 units becomes 20 pixels and the
  // rim of 3 becomes 1.5. The pixel scale of 2 set below brings them back to their size in canvas
  // units, so both must follow kCanvasScale.
  auto& face = button.AddComponent<eng::UIImage>(eng::PictureMaker::RoundedRect(
      eng::PictureMaker::PixelsFor(size.x, kCanvasScale), eng::PictureMaker::PixelsFor(size.y, kCanvasScale),
      40 * kCanvasScale, eng::Color::FromBytes(72, 196, 120), 100, eng::Color::FromBytes(255, 255, 255, 200),
      3 * kCanvasScale));
  face.SetType(eng::ImageType::Sliced);
  face.SetPixelScale(1 / kCanvasScale);
  auto& clicks = button.AddComponent<eng::UIButtonBase>();
  clicks.onClick.Add(std::move(onClick));
  button.AddComponent<lib::tarn::UI::Button::UIButtonScale2>().minScale = 0.92f;  // gives under the finger
  AddLabel(button, "Label", {0, 0}, size, 64, buttonKey);
  return button;
}

void UiMenu::Build() {
  if (!gInstance) gInstance = this;
  // Play or Continue is chosen at the tap, not when the button is built, so it follows CanContinue
  // as it stands then. With no gameplay controller the tap counts as Play.
  btnPlay = &BuildTitleAndButton("Menu.Title", "Menu.Play", [this] {
    auto* gameplay = nController::GameplayController::gInstance;
    if (gameplay && gameplay->CanContinue)
      ClickContinue();
    else
      ClickPlay();
  });
  btnContinue = btnPlay;
}

void UiMenu::OnDestroy() {
  // Only the instance that holds the pointer clears it, so destroying a second menu leaves the
  // first reachable.
  if (gInstance == this) gInstance = nullptr;
  SimplePanel::OnDestroy();
}

void UiMenu::OnShown() {
  // The stored level counts from zero: a value of 2 reads as level 3.
  if (lblLevel) lblLevel->SetKey("Gameplay.Level", {std::to_string(nController::PersistentData::PlayingLevel().Value() + 1)});
}

void UiEndgame::Build() {
  if (!gInstance) gInstance = this;
  btnNext = &BuildTitleAndButton("Endgame.WellDone", "Endgame.Next", [this] { ClickNextLevel(); });
  // The whole panel group is the content here, so ShowGroupUI(false) hides title, level line and
  // button together, and the next OnShown brings them back.
  groupUI = panelGroup;
}

void UiEndgame::OnDestroy() {
  if (gInstance == this) gInstance = nullptr;
  SimplePanel::OnDestroy();
}

}  // namespace nUI
