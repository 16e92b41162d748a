/*
 * Builds the menu's widgets once in code and keeps pointers to those that change later. Build
 * creates the tree and has BuildLogo fill logoBalls_; after that OnShown updates only what may
 * differ between visits: the ball pictures, the level number and which of Play and Continue is
 * active. Button taps go to the Click methods, which raise the signals.
 */
#include "ui/panels/UiMenu.h"

#include <cmath>

#include "engine/core/TransformTweens.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "gameplay/GameplayController.h"
#include "gameplay/SkinLook.h"
#include "playerdata/PersistentData.h"
#include "ui/panels/PanelArt.h"
#include "ui/skin/ShopArt.h"

namespace nUI {

using namespace nPanelArt;

void UiMenu::Build() {
  // The first menu built keeps the global pointer. OnDestroy clears it only for that same object,
  // so a second menu can go away without disturbing the first.
  if (!gInstance) gInstance = this;
  coinSlot = &AddHolder(*panelGroup, "CoinSlot", {{0, 1}, {0, 1}, {40, -44}, {330, 112}});
  btnSetting = &AddButton(*panelGroup, "BtnSetting", {{1, 1}, {1, 1}, {-40, -36}, {140, 140}},
                          Look(kBlue, "icon_settings"), [this] { ClickSetting(); });
  btnDaily = &AddButton(*panelGroup, "BtnDaily", {{1, 1}, {1, 1}, {-40, -196}, {140, 140}},
                        Look(kPurple, "icon_calendar"), [this] { ClickDaily(); });

  auto& content = AddStretched(*panelGroup, "Content");
  BuildLogo(content);
  auto& title = AddLabel(content, "Title", Centre({0, 400}, {1000, 190}), 150, "Menu.Title");
  title.text->SetOutline(7, kInk);
  title.text->SetShadow({0, -10}, kShadowInk);

  AddSliced(content, "LevelPill", "tray", Centre({0, 200}, {500, 124}));
  lblLevel = &AddLabel(content, "TxtLevel", Centre({0, 204}, {460, 124}), 68);
  txtLevel = lblLevel->text.Get();

  // Play and Continue share this place, so only one may be active at a time: Build turns Continue
  // off, and OnShown gives the two opposite states.
  const Place play = Centre({0, -250}, {640, 210});
  btnPlay = &AddButton(content, "BtnPlay", play, Look(kGreen, "", "Menu.Play", 92),
                       [this] { ClickPlay(); });
  btnContinue = &AddButton(content, "BtnContinue", play,
                           Look(kOrange, "", "Menu.Continue", 80),
                           [this] { ClickContinue(); });
  btnContinue->SetActive(false);
  shopSlot = &AddHolder(content, "ShopSlot", Centre({0, -520}, {200, 200}));
  btnSkin = &AddButton(*shopSlot, "BtnSkin", Centre({0, 0}, {200, 200}), Look(kPurple, ""), [this] { ClickSkin(); });
  auto& cart = AddHolder(*btnSkin, "Icon", Centre({0, 8}, {112, 112}));
  cart.AddComponent<eng::UIImage>(nSkin::art::ShopIcon()).SetRaycastTarget(false);
  AddLabel(*shopSlot, "Label", Centre({0, -140}, {360, 76}), 52, "Skin.Shop");

  // The path must follow the name given to Content above. The coin slot and the two corner buttons
  // hang on panelGroup directly, outside that path.
  AddShowHideTweens(GetObject(), "PanelGroup/Content");
}

// Five balls of the skin in use on a gentle arc above the title, each bobbing a little out of
// step with the next: the game at a glance.
void UiMenu::BuildLogo(eng::Object& content) {
  auto& logo = AddHolder(content, "Logo", Centre({0, 590}, {700, 160}));
  constexpr int kBalls = 5;
  for (int i = 0; i < kBalls; ++i) {
    // The offsets run from -2 to 2. The middle ball sits at (0, 28), its neighbours at x = -128
    // and 128 with y = 14, and the outer two at x = -256 and 256 with y = -28.
    const float offset = float(i) - (kBalls - 1) / 2.0f;
    const float x = offset * 128, y = -14 * offset * offset + 28;
    auto& ball = logo.GetWorld().CreateObject("Ball", &logo);
    eng::RequireRect(ball).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {124, 124});
    auto& image = ball.AddComponent<eng::UIImage>();
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    logoBalls_.push_back(&image);
    // The bob swings between this scale and 1.04. The delay grows by 0.18 s a ball, so the last
    // one starts 0.72 s after the first.
    ball.GetTransform().SetLocalScale({0.94f, 0.94f, 1});
    eng::DOScale(ball.GetTransform(), eng::Vec3{1.04f, 1.04f, 1}, 0.9f)
        .SetEase(eng::Ease::InOutSine)
        .SetDelay(0.18f * float(i))
        .SetLoops(eng::kInfiniteLoops, eng::LoopType::Yoyo);
  }
  RefreshLogo();
}

void UiMenu::RefreshLogo() {
  constexpr int kColours[] = {1, 3, 5, 2, 4};
  for (size_t i = 0; i < logoBalls_.size(); ++i)
    logoBalls_[i]->SetPicture(nGameplay::CurrentBallLook(kColours[i % std::size(kColours)]).ball);
}

void UiMenu::OnDestroy() {
  if (gInstance == this) gInstance = nullptr;
  PanelUI::OnDestroy();
}

void UiMenu::OnShown() {
  RefreshLogo();  // the skin in use may have changed in the shop
  // The stored level counts from zero, so a value of 2 is shown as 3.
  if (lblLevel)
    lblLevel->SetKey("Gameplay.Level", {std::to_string(nController::PersistentData::PlayingLevel().Value() + 1)});
  const auto* gameplay = nController::GameplayController::gInstance;
  // Without a gameplay controller there is nothing to continue, and Play shows.
  const bool canContinue = gameplay && gameplay->CanContinue;
  if (btnPlay) btnPlay->SetActive(!canContinue);
  if (btnContinue) btnContinue->SetActive(canContinue);
}

}  // namespace nUI
