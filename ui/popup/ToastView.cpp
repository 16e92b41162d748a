/*
 * Shows one line of text on a pill that fades in while sliding up, counts down in unscaled time
 * and fades out. Awake builds the pill once, inactive; Show fills, sizes and animates it, and
 * Update calls Hide when secondsLeft_ runs out. The tweens are registered under this component, so
 * Show, Hide and OnDestroy can drop the running ones with KillTarget. showing_ ends as the
 * fade-out starts, while the object stays active until that fade completes.
 */
#include "ui/popup/ToastView.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/UIRect.h"
#include "ui/popup/PopupArt.h"

namespace nUI {
namespace {

constexpr float kFontSize = 46;
constexpr eng::Vec2 kPadding{56, 34};  // around the text, canvas units
constexpr float kRise = 36;            // canvas units it slides up while coming in

popup::CardStyle ToastStyle() {
  return {.radius = 56, .fill = popup::palette::kToast, .shadowBlur = 22, .shadowDrop = 8, .shadow = {0, 0, 0, 0.32f}};
}

}  // namespace

void ToastView::Awake() {
  if (!gInstance) gInstance = this;
  Build();
}

void ToastView::OnDestroy() {
  if (gInstance == this) gInstance = nullptr;
  // The tweens hold bare pointers to the toast's parts, so they must not outlive the view.
  eng::TweenSystem::Instance().KillTarget(this);
}

void ToastView::Build() {
  auto& world = GetObject().GetWorld();
  toast_ = &world.CreateObject("Toast", &GetObject());
  eng::RequireRect(*toast_).Place({0.5f, 0}, {0.5f, 0}, {0, kBottom}, {400, 120});
  group_ = &toast_->AddComponent<eng::CanvasGroup>();
  group_->SetBlocksTaps(false);
  cardScale_ = CanvasScale();
  card_ = &popup::AddCard(*toast_, ToastStyle(), cardScale_);
  auto& label = world.CreateObject("Label", toast_);
  eng::RequireRect(label).Stretch();
  label_ = &label.AddComponent<eng::UIText>();
  label_->SetFontSize(kFontSize);
  label_->SetWeight(eng::FontWeight::Bold);
  label_->SetColor(eng::Color::White());
  toast_->SetActive(false);
}

float ToastView::CanvasScale() const {
  const auto* canvas = GetObject().GetComponent<eng::Canvas>();
  return canvas ? canvas->Scale() : 0.5f;
}

void ToastView::Layout() {
  const float scale = CanvasScale();
  // The card art is painted for one canvas scale, so it is repainted only when that has changed.
  if (scale != cardScale_) {
    cardScale_ = scale;
    popup::RepaintCard(*card_, ToastStyle(), scale);
  }
  // Measured unwrapped first, so a short text gets a narrow pill; past 840 it is measured again at
  // that width for its wrapped height. A 300 x 50 text gives a 412 x 118 pill; the widest pill is
  // 952.
  eng::Vec2 text = label_->PreferredSize();
  if (text.x > kMaxTextWidth) text = label_->PreferredSize(kMaxTextWidth);
  const eng::Vec2 size{std::min(text.x, kMaxTextWidth) + 2 * kPadding.x, text.y + 2 * kPadding.y};
  auto& rect = eng::RequireRect(*toast_);
  rect.SetSizeDelta(size);
  eng::RequireRect(label_->GetObject()).SetOffsetMin({kPadding.x, kPadding.y});
  eng::RequireRect(label_->GetObject()).SetOffsetMax({-kPadding.x, -kPadding.y});
}

void ToastView::Show(const std::string& text, float seconds) {
  if (!toast_) return;
  // A fade-out still running would switch the new toast off when it completed.
  eng::TweenSystem::Instance().KillTarget(this);
  text_ = text;
  label_->SetText(text);
  showing_ = true;
  secondsLeft_ = std::max(seconds, 0.0f);
  toast_->SetActive(true);
  Layout();
  auto* rect = &eng::RequireRect(*toast_);
  auto* group = group_;
  group->SetAlpha(0);
  popup::RealTimeTween(*this, [group](float alpha) { group->SetAlpha(alpha); }, 0, 1, kFadeInSeconds,
                       eng::Ease::OutSine);
  popup::RealTimeTween(*this, [rect](float y) { rect->SetAnchoredPosition({0, y}); }, kBottom - kRise, kBottom,
                       kFadeInSeconds * 1.5f, eng::Ease::OutBack);
}

void ToastView::Hide() {
  if (!showing_) return;
  showing_ = false;
  secondsLeft_ = 0;
  eng::TweenSystem::Instance().KillTarget(this);
  auto* group = group_;
  auto* toast = toast_;
  // Starts from the present alpha, so hiding during the fade-in causes no jump.
  popup::RealTimeTween(*this, [group](float alpha) { group->SetAlpha(alpha); }, group->Alpha(), 0, kFadeOutSeconds,
                       eng::Ease::InSine)
      .OnComplete([toast] { toast->SetActive(false); });
}

void ToastView::Update() {
  if (!showing_) return;
  secondsLeft_ -= eng::Time::UnscaledDeltaTime();
  // A hair of slack so a whole number of fixed steps ends exactly on time despite rounding.
  if (secondsLeft_ <= 1e-4f) Hide();
}

}  // namespace nUI
