/*
 * Shows alerts and toasts for NativePopup by registering itself as its bridge. The dialog's
 * objects are built once in Awake and reused: OnAlertShown turns the root on, fits texts, buttons
 * and panel height to the alert, then plays the opening tweens. OnAlertHidden plays the closing
 * ones, and the last step of the fade turns the root off. Either may interrupt the other, so both
 * first stop the tweens in progress. Toasts are passed on to the separate toast view.
 */
#include "ui/popup/PopupDialogView.h"

#include <algorithm>
#include <utility>

#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/core/TransformTweens.h"
#include "engine/core/Tween.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/UIButtonBase.h"
#include "engine/present/ui/UIRect.h"
#include "framework/popup/NativePopup.h"
#include "ui/popup/PopupArt.h"
#include "ui/popup/ToastView.h"
#include "ui/toolkit/UIButtonFeedback.h"

namespace nUI {
namespace {

using Vantor::AlertButtonRole;

// Canvas units of the 1080 x 1920 reference.
constexpr float kPanelWidth = 900;
constexpr float kPadding = 60;
// 900 - 2 * 60 = 780, the width at which both texts wrap and the widest a button gets.
constexpr float kInnerWidth = kPanelWidth - 2 * kPadding;
constexpr float kTopPadding = 76;
constexpr float kBottomPadding = 64;
constexpr float kTitleGap = 30;
constexpr float kMessageGap = 64;
constexpr float kButtonHeight = 140;
constexpr float kButtonGap = 30;
constexpr float kSingleButtonWidth = 520;
constexpr float kLipDrop = 10;
constexpr float kTitleSize = 66;
constexpr float kMessageSize = 50;
constexpr float kLabelSize = 52;
constexpr float kBackdropAlpha = popup::palette::kBackdrop.a;
constexpr float kPanelStartScale = 0.86f;

popup::CardStyle PanelStyle() {
  return {.radius = 56, .fill = popup::palette::kCard, .shadowBlur = 40, .shadowDrop = 18, .shadow = {0, 0, 0, 0.45f}};
}

// A face over a solid lip (no blur) of a darker shade.
popup::CardStyle ButtonStyle(AlertButtonRole role) {
  using namespace popup::palette;
  // A role that is neither positive nor neutral gets the negative colours.
  const auto [fill, lip] = role == AlertButtonRole::Positive  ? std::pair{kPositive, kPositiveLip}
                           : role == AlertButtonRole::Neutral ? std::pair{kNeutral, kNeutralLip}
                                                              : std::pair{kNegative, kNegativeLip};
  return {.radius = 44, .fill = fill, .shadowBlur = 0, .shadowDrop = kLipDrop, .shadow = lip};
}

eng::UIText& AddText(eng::Object& parent, const char* name, float fontSize, eng::FontWeight weight, eng::Color color) {
  auto& object = parent.GetWorld().CreateObject(name, &parent);
  // The height of 100 is only a start; Layout replaces it with the measured height of the text.
  eng::RequireRect(object).Place({0.5f, 1}, {0.5f, 1}, {0, 0}, {kInnerWidth, 100});
  auto& text = object.AddComponent<eng::UIText>();
  text.SetFontSize(fontSize);
  text.SetWeight(weight);
  text.SetColor(color);
  return text;
}

// Puts a top-anchored element at `top` canvas units below its parent's top edge.
void PlaceFromTop(eng::Object& object, float top, eng::Vec2 size, float x = 0) {
  // `top` counts downwards while the rectangle's y grows upwards, hence the minus sign.
  eng::RequireRect(object).Place({0.5f, 1}, {0.5f, 1}, {x, -top}, size);
}

}  // namespace

void PopupDialogView::Awake() {
  if (!gInstance) gInstance = this;
  // Built before the bridge is set, because the alert callbacks use root_, panel_ and the buttons
  // without checking them.
  Build();
  Vantor::NativePopup::SetBridge(this);
}

void PopupDialogView::OnDestroy() {
  Vantor::NativePopup::ClearBridge(this);
  if (gInstance == this) gInstance = nullptr;
  // The fades hold plain pointers to this dialog's images and groups, so they must not outlive it.
  eng::TweenSystem::Instance().KillTarget(this);
}

void PopupDialogView::ShowToast(const std::string& message, Vantor::ToastStyle style) {
  if (!toast) {
    eng::Log::Warning("NativePopup: no toast view; toast not shown: " + message);
    return;
  }
  toast->Show(message, Vantor::ToastSeconds(style));
}

// ---- building ---------------------------------------------------------------------------

void PopupDialogView::Build() {
  auto& world = GetObject().GetWorld();
  artScale_ = CanvasScale();

  root_ = &world.CreateObject("Dialog", &GetObject());
  eng::RequireRect(*root_).Stretch();
  rootGroup_ = &root_->AddComponent<eng::CanvasGroup>();

  // Created before the panel, so the panel lies over it. A tap beside the card lands here and goes
  // to TapOutside.
  backdrop_ = &world.CreateObject("Backdrop", root_);
  eng::RequireRect(*backdrop_).Stretch();
  backdropImage_ = &backdrop_->AddComponent<eng::UIImage>();
  backdropImage_->SetColor(popup::palette::kBackdrop);
  backdrop_->AddComponent<eng::UIButtonBase>().onClick.Add([this] { TapOutside(); });

  panel_ = &world.CreateObject("Panel", root_);
  eng::RequireRect(*panel_).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kPanelWidth, 600});
  panel_->AddComponent<eng::UIImage>().SetColor(eng::Color::Clear());  // takes the taps on the card
  panelGroup_ = &panel_->AddComponent<eng::CanvasGroup>();
  card_ = &popup::AddCard(*panel_, PanelStyle(), artScale_);
  title_ = &AddText(*panel_, "Title", kTitleSize, eng::FontWeight::Bold, popup::palette::kTitle);
  message_ = &AddText(*panel_, "Message", kMessageSize, eng::FontWeight::Regular, popup::palette::kMessage);
  message_->SetLineSpacing(1.12f);
  // All the buttons exist from the start; an alert only restyles, places and shows as many as it
  // needs.
  for (size_t i = 0; i < kMaxButtons; ++i) buttons_[i] = BuildButton(i);

  root_->SetActive(false);
}

PopupDialogView::ButtonView PopupDialogView::BuildButton(size_t index) {
  auto& world = GetObject().GetWorld();
  ButtonView button;
  button.object = &world.CreateObject("Button" + std::to_string(index), panel_);
  PlaceFromTop(*button.object, 0, {kInnerWidth, kButtonHeight});
  button.object->AddComponent<eng::UIImage>().SetColor(eng::Color::Clear());  // the tap area
  // The index is the button's position in the alert's list, since LayoutButtons puts entry i on
  // button i.
  button.object->AddComponent<eng::UIButtonBase>().onClick.Add([this, index] { Answer(index); });
  button.object->AddComponent<lib::tarn::UI::Button::UIButtonScale2>().minScale = 0.94f;
  // Must match the style the face is painted with on the next line, because StyleButton repaints
  // only when the role differs from this one.
  button.role = AlertButtonRole::Positive;
  button.face = &popup::AddCard(*button.object, ButtonStyle(button.role), artScale_);
  // The face fills the button's rectangle (its lip hangs below it), so the label fills it too.
  auto& label = world.CreateObject("Label", button.object);
  eng::RequireRect(label).Stretch();
  eng::RequireRect(label).SetOffsetMin({16, 0});
  eng::RequireRect(label).SetOffsetMax({-16, 0});
  button.label = &label.AddComponent<eng::UIText>();
  button.label->SetFontSize(kLabelSize);
  button.label->SetWeight(eng::FontWeight::Bold);
  return button;
}

float PopupDialogView::CanvasScale() const {
  const auto* canvas = GetObject().GetComponent<eng::Canvas>();
  // Without a canvas on this object the pictures are drawn at half a pixel per unit.
  return canvas ? canvas->Scale() : 0.5f;
}

// The pictures are drawn for the canvas's scale, so they stay sharp when the window changes.
void PopupDialogView::RepaintIfScaled() {
  const float scale = CanvasScale();
  if (scale == artScale_) return;
  artScale_ = scale;
  popup::RepaintCard(*card_, PanelStyle(), scale);
  // Hidden buttons are repainted too: StyleButton would not notice an outdated scale when such a
  // button returns with the same role.
  for (auto& button : buttons_) popup::RepaintCard(*button.face, ButtonStyle(button.role), scale);
}

void PopupDialogView::StyleButton(ButtonView& button, AlertButtonRole role) {
  // Painting a card picture is the costly part, so it is skipped when the role stays. The label is
  // set every time, as BuildButton gives it no colour or shadow.
  if (button.role != role) {
    button.role = role;
    popup::RepaintCard(*button.face, ButtonStyle(role), artScale_);
  }
  // The negative face is pale, so it takes a dark label and no shadow offset; the other faces take
  // white with a shadow 3 units down.
  const bool light = role == AlertButtonRole::Negative;
  button.label->SetColor(light ? popup::palette::kNegativeLabel : eng::Color::White());
  button.label->SetShadow(light ? eng::Vec2{} : eng::Vec2{0, -3}, {0, 0, 0, 0.22f});
}

// ---- layout -----------------------------------------------------------------------------

void PopupDialogView::Layout(const Vantor::Alert& alert) {
  // Comes before the buttons are styled, so that a face repainted for a new role already uses the
  // current scale.
  RepaintIfScaled();
  title_->SetText(alert.title);
  message_->SetText(alert.message);
  float top = kTopPadding;
  // `top` is the running distance from the panel's upper edge. An empty text is hidden and adds
  // neither height nor gap.
  const auto placeText = [&top](eng::UIText& text, float gap) {
    text.GetObject().SetActive(!text.Text().empty());
    if (text.Text().empty()) return;
    const float height = text.PreferredSize(kInnerWidth).y;
    PlaceFromTop(text.GetObject(), top, {kInnerWidth, height});
    top += height + gap;
  };
  placeText(*title_, kTitleGap);
  placeText(*message_, kMessageGap);
  // A title alone has added only its own gap of 30; the missing 34 brings the space above the
  // buttons to the usual 64.
  if (message_->Text().empty() && !title_->Text().empty()) top += kMessageGap - kTitleGap;
  top += LayoutButtons(alert, top);
  // With a title 80 high, a message 120 high and one row of buttons: 76 + 80 + 30 + 120 + 64 + 150
  // = 520, and the bottom padding makes the panel 584 high.
  eng::RequireRect(*panel_).SetSizeDelta({kPanelWidth, top + kBottomPadding});
}

// Returns the height the buttons take, lips included, for Layout to add to `top`. With no buttons
// that is 0.
float PopupDialogView::LayoutButtons(const Vantor::Alert& alert, float top) {
  // Buttons beyond the limit are dropped. The count stays in buttonCount_ for ButtonAt.
  buttonCount_ = std::min(alert.buttons.size(), kMaxButtons);
  for (size_t i = 0; i < kMaxButtons; ++i) {
    auto& button = buttons_[i];
    button.object->SetActive(i < buttonCount_);
    if (i >= buttonCount_) continue;
    StyleButton(button, alert.buttons[i].role);
    button.label->SetText(alert.buttons[i].label);
  }
  if (buttonCount_ == 0) return 0;
  // The lip hangs below the button's rectangle, so it is counted here and not in the size: 140 +
  // 10 = 150.
  const float height = kButtonHeight + kLipDrop;
  if (buttonCount_ == 1) {
    PlaceFromTop(*buttons_[0].object, top, {kSingleButtonWidth, kButtonHeight});
    return height;
  }
  if (buttonCount_ == 2) {
    // Yes on the right, no on the left.
    const float width = (kInnerWidth - kButtonGap) / 2;
    // Each button is (780 - 30) / 2 = 375 wide and its centre 202.5 from the middle, so the right
    // one spans 15 to 390 and the left one mirrors it.
    const float offset = (width + kButtonGap) / 2;
    PlaceFromTop(*buttons_[0].object, top, {width, kButtonHeight}, offset);
    PlaceFromTop(*buttons_[1].object, top, {width, kButtonHeight}, -offset);
    return height;
  }
  // Stacked buttons are full width and start 150 + 15 = 165 apart, the first on top. Three of them
  // take 3 * 150 + 2 * 15 = 480.
  for (size_t i = 0; i < buttonCount_; ++i)
    PlaceFromTop(*buttons_[i].object, top + float(i) * (height + kButtonGap / 2), {kInnerWidth, kButtonHeight});
  return float(buttonCount_) * height + float(buttonCount_ - 1) * kButtonGap / 2;
}

// ---- showing and hiding ----------------------------------------------------------------

void PopupDialogView::OnAlertShown(const Vantor::Alert& alert) {
  if (alert.buttons.size() > kMaxButtons) eng::Log::Warning("NativePopup: a dialog shows at most three buttons");
  root_->SetActive(true);
  Layout(alert);
  PlayShow();
}

void PopupDialogView::OnAlertHidden() { PlayHide(); }


// buttonCount_ keeps its last value after an alert closes, so HasAlert is asked as well; otherwise
// a button of the closed dialog would be returned while it fades.
eng::Object* PopupDialogView::ButtonAt(size_t index) const {
  return HasAlert() && index < buttonCount_ ? buttons_[index].object : nullptr;
}

std::string PopupDialogView::ButtonLabel(size_t index) const {
  const auto* button = ButtonAt(index);
  return button ? buttons_[index].label->Text() : std::string();
}

void PopupDialogView::PlayShow() {
  // Stops a hide still in progress, whose completion would otherwise turn root_ off under the new
  // dialog.
  eng::TweenSystem::Instance().KillTarget(this);
  // The scale tween is started on the panel's transform and not with this view as its target, so
  // it is stopped separately.
  eng::DOKill(panel_->GetTransform());
  // Undoes the setting PlayHide leaves behind; without it a reopened dialog would take no taps.
  rootGroup_->SetInteractable(true);
  auto* backdrop = backdropImage_;
  auto* group = panelGroup_;
  popup::RealTimeTween(*this, [backdrop](float alpha) { backdrop->SetAlpha(alpha); },
                       std::min(backdrop->Alpha(), kBackdropAlpha), kBackdropAlpha, kShowSeconds, eng::Ease::OutSine);
  // The panel is fully opaque after 60% of the show time, while its scale is still settling.
  popup::RealTimeTween(*this, [group](float alpha) { group->SetAlpha(alpha); }, 0, 1, kShowSeconds * 0.6f,
                       eng::Ease::OutSine);
  auto& transform = panel_->GetTransform();
  transform.SetLocalScale({kPanelStartScale, kPanelStartScale, 1});
  eng::DOScale(transform, 1.0f, kShowSeconds).SetEase(eng::Ease::OutBack).SetUpdate(true);
}

// Once closed the dialog takes no more taps: they reach the game while it fades away.
void PopupDialogView::PlayHide() {
  eng::TweenSystem::Instance().KillTarget(this);
  eng::DOKill(panel_->GetTransform());
  rootGroup_->SetInteractable(false);
  auto* backdrop = backdropImage_;
  auto* group = panelGroup_;
  auto* root = root_;
  // Both fades start from the present alpha, so closing a dialog that is still opening causes no
  // flash.
  popup::RealTimeTween(*this, [backdrop](float alpha) { backdrop->SetAlpha(alpha); }, backdrop->Alpha(), 0,
                       kHideSeconds, eng::Ease::InSine);
  // This fade also ends the hide: root_ stays active until it completes, and the backdrop's fade
  // has the same length.
  popup::RealTimeTween(*this, [group](float alpha) { group->SetAlpha(alpha); }, group->Alpha(), 0, kHideSeconds,
                       eng::Ease::InSine)
      .OnComplete([root] { root->SetActive(false); });
  eng::DOScale(panel_->GetTransform(), 0.92f, kHideSeconds).SetEase(eng::Ease::InSine).SetUpdate(true);
}

}  // namespace nUI
