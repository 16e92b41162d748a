/*
 * Shows a waiting card and takes it away again on request or when a time limit runs out. Show
 * builds the pop-up if there is no instance yet and then calls SShow, which starts a routine that
 * calls HHide once the limit is reached. Update animates the dots while IsShow holds. The limit
 * and the pulse both run on unscaled time, so a paused game stops neither.
 */
#include "ui/panels/PopupAdLoading.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "ui/panels/PopupLayout.h"
#include "ui/popup/PopupArt.h"

namespace nUI {
namespace {

namespace layout = nUI::nPopupLayout;

constexpr float kCardSize = 360;
constexpr float kDotSize = 44;
constexpr float kDotGap = 80;
constexpr float kPulseSeconds = 0.9f;

// Hands back gInstance rather than the component just added, so the result may be null and Show
// checks it.
PopupAdsLoading* BuildPopupAdsLoading() {
  auto& object = eng::GetWorld().CreateObject("PopupAdsLoading", &layout::PopupCanvas());
  eng::RequireRect(object).Stretch();
  object.AddComponent<PopupAdsLoading>();
  return PopupAdsLoading::gInstance;
}

}  // namespace

void PopupAdsLoading::Build() {
  auto& world = GetObject().GetWorld();
  auto& backdrop = world.CreateObject("Backdrop", panelGroup);
  eng::RequireRect(backdrop).Stretch();
  backdrop.AddComponent<eng::UIImage>().SetColor(popup::palette::kBackdrop);  // the game waits: no taps through
  auto& card = world.CreateObject("Window", panelGroup);
  eng::RequireRect(card).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kCardSize, kCardSize * 0.6f});
  card.AddComponent<eng::UIImage>().SetColor(eng::Color::Clear());
  popup::AddCard(card, {.radius = 48, .fill = popup::palette::kCard, .shadowBlur = 30, .shadowDrop = 12,
                        .shadow = {0, 0, 0, 0.4f}},
                 1.0f);
  for (int i = 0; i < 3; ++i) {
    auto& dot = world.CreateObject("Dot", &card);
    // The three dots land at x = -80, 0 and 80.
    eng::RequireRect(dot).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {(i - 1) * kDotGap, 0}, {kDotSize, kDotSize});
    dots_[i] = &dot.AddComponent<eng::UIImage>();
    dots_[i]->SetColor(popup::palette::kNeutral);
  }
}

void PopupAdsLoading::Update() {
  if (!IsShow) return;
  // Each dot brightens in turn, on real time (the game's time may stand still).
  const float phase = float(std::fmod(eng::Time::UnscaledTime(), double(kPulseSeconds)) / kPulseSeconds);
  for (int i = 0; i < 3; ++i) {
    if (!dots_[i]) continue;
    // The phase runs over 0 to 3 and the dots have their centres at 0.5, 1.5 and 2.5. At phase 0.4
    // the position is 1.2, so the distances are 0.7, 0.3 and 1.3 and the first two dots are
    // bright: neighbours overlap as the light moves on.
    const float distance = std::fabs(phase * 3 - (float(i) + 0.5f));
    eng::Color color = popup::palette::kNeutral;
    color.a = distance < 1 ? 1.0f : 0.35f;
    dots_[i]->SetColor(color);
  }
}

void PopupAdsLoading::SShow() {
  PanelUI::SShow();
  // Also reached when the pop-up is already shown, where the base call does nothing: the old limit
  // is dropped and a full one starts from this call.
  StopAllRoutines();
  StartRoutine(corouHideAfterLimit());
}

void PopupAdsLoading::HHide() {
  // Ends the running limit, so that it cannot cut short a later showing.
  StopAllRoutines();
  PanelUI::HHide();
}

eng::Routine PopupAdsLoading::corouHideAfterLimit() {
  const double until = eng::Time::UnscaledTime() + kMaxSeconds;
  co_await eng::WaitUntil([until] { return eng::Time::UnscaledTime() >= until; });
  eng::Log::Info("The ad loading pop-up reached its time limit");
  HHide();
}

void PopupAdLoading::Show() {
  PopupAdsLoading* popup = PopupAdsLoading::gInstance ? PopupAdsLoading::gInstance : BuildPopupAdsLoading();
  if (!popup) return;
  eng::Log::Info("Show ad loading");
  popup->SShow();
}

// Looks at the existing instance and never builds one; hiding what is not shown does nothing and
// logs nothing.
void PopupAdLoading::Hide() {
  PopupAdsLoading* popup = PopupAdsLoading::gInstance;
  if (!popup || !popup->IsShow) return;
  eng::Log::Info("Hide ad loading");
  popup->HHide();
}

// Turns false as soon as hiding starts, while the hide animation may still be on screen.
bool PopupAdLoading::IsShown() {
  const PopupAdsLoading* popup = PopupAdsLoading::gInstance;
  return popup && popup->IsShow;
}

}  // namespace nUI
