/*
 * Assembles the common pop-up card inside a panel: backdrop, window, title, message, close button
 * and the tweens that move them. BuildPopupCard is meant for a panel's Build, when panelGroup
 * exists and the tweens have not been collected yet; AddCardButton then fills the room that
 * buttonArea kept free, with CardBottom as the base line. The object names used here double as
 * tween paths, so names and paths must change together. PopupCanvas supplies the one canvas that
 * pop-ups are created under.
 */
#include "ui/panels/PopupLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/TweenRecord.h"
#include "engine/core/World.h"
#include "engine/present/PictureMaker.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/CanvasGroup.h"
#include "engine/present/ui/UIButtonBase.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIText.h"
#include "ui/panels/PanelArt.h"
#include "ui/popup/PopupArt.h"
#include "ui/toolkit/TweenAnimation.h"
#include "ui/toolkit/UIButtonFeedback.h"

namespace nUI::nPopupLayout {
namespace {

using lib::tarn::UI::Tween::TweenAnimation;

constexpr float kPadding = 60;
// Comes to 190: the title's box takes 60 to 160 below the card's top, which leaves 30 units before
// the message.
constexpr float kTitleArea = kPadding + 130;  // from the card's top to the message
constexpr float kGap = 40;
constexpr float kCloseSize = 110;
constexpr float kCloseInset = 26;
constexpr float kLipDrop = 10;
// Used at both ends: the window grows from this scale when shown and shrinks back to it when
// hidden.
constexpr float kStartScale = 0.7f;
// Pictures are drawn for the reference window (1080 units on 540 pixels), sharp enough when
// scaled up twice.
constexpr float kArtScale = 1.0f;

popup::CardStyle CardLook() {
  return {.radius = 56, .fill = popup::palette::kCard, .shadowBlur = 40, .shadowDrop = 18, .shadow = {0, 0, 0, 0.45f}};
}

// A shadow without blur, dropped by kLipDrop, shows as a sharp band below the face, which gives
// the button its raised edge.
popup::CardStyle ButtonCardLook(ButtonLook look) {
  using namespace popup::palette;
  const bool positive = look == ButtonLook::Positive;
  return {.radius = 44,
          .fill = positive ? kPositive : kNegative,
          .shadowBlur = 0,
          .shadowDrop = kLipDrop,
          .shadow = positive ? kPositiveLip : kNegativeLip};
}

// The distance to a segment, less its half width: a stroke with round ends.
float StrokeDistance(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b, float halfWidth) {
  const eng::Vec2 ab{b.x - a.x, b.y - a.y}, ap{p.x - a.x, p.y - a.y};
  // The point's place along the segment, held to 0..1 so that beyond an end the distance is taken
  // to that end. From (0,0) to (10,0) with half width 2, the point (13,4) gives 1.3, held to 1;
  // the distance is 5 and the result 3. Points inside the stroke come out negative. The two ends
  // must differ, or this divides by zero.
  const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
  const float dx = ap.x - ab.x * t, dy = ap.y - ab.y * t;
  return std::sqrt(dx * dx + dy * dy) - halfWidth;
}

// A light disc with a dark cross: the close button.
eng::PicturePtr CloseIcon(float pixelsPerUnit) {
  const int side = eng::PictureMaker::PixelsFor(kCloseSize, pixelsPerUnit);
  eng::PixelCanvas canvas(side, side);
  // The radius stops one pixel short of the picture's edge, leaving room for the rim of the disc.
  const float c = side / 2.0f, r = side / 2.0f - 1;
  canvas.FillCircle({c, c}, r, popup::palette::kNegativeLip);
  // Painted over the darker disc at nine tenths of its radius, so a thin ring of the lip colour
  // stays visible.
  canvas.FillCircle({c, c}, r * 0.9f, popup::palette::kNegative);
  // The stroke's half width follows the picture's size but never drops below one pixel: a side of
  // 110 gives 4.95, a side of 20 would give 0.9 and gets 1.
  const float arm = r * 0.36f, half = std::max(side * 0.045f, 1.0f);
  const eng::Color ink = popup::palette::kNegativeLabel;
  canvas.PaintShape([=](eng::Vec2 p) { return StrokeDistance(p, {c - arm, c - arm}, {c + arm, c + arm}, half); },
                    [=](eng::Vec2) { return ink; });
  canvas.PaintShape([=](eng::Vec2 p) { return StrokeDistance(p, {c - arm, c + arm}, {c + arm, c - arm}, half); },
                    [=](eng::Vec2) { return ink; });
  return canvas.ToPicture(pixelsPerUnit, {0.5f, 0.5f}, {}, "popup-close");
}

// Sets no rectangle, so each caller must place or stretch the label's object itself. With an empty
// key the label waits for a later SetKey, as the card's message does.
nLocalization::LocalizedLabel& AddLabel(eng::Object& parent, const char* name, float fontSize, eng::FontWeight weight,
                                        eng::Color color, const std::string& key) {
  auto& object = parent.GetWorld().CreateObject(name, &parent);
  auto& text = object.AddComponent<eng::UIText>();
  text.SetFontSize(fontSize);
  text.SetWeight(weight);
  text.SetColor(color);
  auto& label = object.AddComponent<nLocalization::LocalizedLabel>();
  label.text = &text;
  if (!key.empty()) label.SetKey(key);
  return label;
}

void AddTweens(eng::Object& panelObject) {
  using eng::TweenValue;
  using lib::tarn::UI::BaseUI::PanelUI;
  const eng::Vec3 small{kStartScale, kStartScale, 1}, full{1, 1, 1};
  // The paths start at the panel's object and match the names given in PanelUI::Awake and
  // BuildPopupCard. The window's fade takes half the show time, so it is fully opaque while the
  // scale is still settling; on hiding, the three tweens end together.
  TweenAnimation::AddFromRecords(
      panelObject,
      {eng::MakeTweenRecord(PanelUI::SHOW_TWEEN_ID, "PanelGroup/Backdrop", eng::TweenKind::Fade, TweenValue::Of(0.0f),
                            TweenValue::Of(1.0f), kShowSeconds * 0.8f, eng::Ease::OutSine),
       eng::MakeTweenRecord(PanelUI::SHOW_TWEEN_ID, "PanelGroup/Window", eng::TweenKind::Scale, TweenValue::Of(small),
                            TweenValue::Of(full), kShowSeconds, eng::Ease::OutBack),
       eng::MakeTweenRecord(PanelUI::SHOW_TWEEN_ID, "PanelGroup/Window", eng::TweenKind::Fade, TweenValue::Of(0.0f),
                            TweenValue::Of(1.0f), kShowSeconds * 0.5f, eng::Ease::OutSine),
       eng::MakeTweenRecord(PanelUI::HIDE_TWEEN_ID, "PanelGroup/Backdrop", eng::TweenKind::Fade, TweenValue::Of(1.0f),
                            TweenValue::Of(0.0f), kHideSeconds, eng::Ease::InSine),
       eng::MakeTweenRecord(PanelUI::HIDE_TWEEN_ID, "PanelGroup/Window", eng::TweenKind::Scale, TweenValue::Of(full),
                            TweenValue::Of(small), kHideSeconds, eng::Ease::InBack),
       eng::MakeTweenRecord(PanelUI::HIDE_TWEEN_ID, "PanelGroup/Window", eng::TweenKind::Fade, TweenValue::Of(1.0f),
                            TweenValue::Of(0.0f), kHideSeconds, eng::Ease::InSine)});
}

}  // namespace

// Measured from the window's centre, as button positions are: a card 860 high has its lowest
// button edge at -430 + 60 = -370.
float CardBottom(float height) { return -height / 2 + kPadding; }

// Needs panel.panelGroup to be set, which Awake sees to before it calls Build. The buttons
// themselves are not made here; buttonArea is the total height the caller will fill, gaps between
// buttons included.
PopupCard BuildPopupCard(lib::tarn::UI::BaseUI::PanelUI& panel, float height, float buttonArea,
                         const std::string& titleKey, std::function<void()> onClose) {
  auto& world = panel.GetObject().GetWorld();
  eng::Object& group = *panel.panelGroup;
  PopupCard card;

  card.backdrop = &world.CreateObject("Backdrop", &group);
  eng::RequireRect(*card.backdrop).Stretch();
  card.backdrop->AddComponent<eng::UIImage>().SetColor(popup::palette::kBackdrop);  // catches every tap
  // Backdrop and window each have a CanvasGroup of their own because AddTweens fades them
  // separately, with different timing.
  card.backdrop->AddComponent<eng::CanvasGroup>();

  card.window = &world.CreateObject("Window", &group);
  eng::RequireRect(*card.window).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kCardWidth, height});
  card.window->AddComponent<eng::UIImage>().SetColor(eng::Color::Clear());  // taps on the card stay there
  card.window->AddComponent<eng::CanvasGroup>();
  popup::AddCard(*card.window, CardLook(), kArtScale);

  const float inner = kCardWidth - 2 * kPadding - kCloseSize;
  card.title = &AddLabel(*card.window, "Title", 66, eng::FontWeight::Bold, popup::palette::kTitle, titleKey);
  eng::RequireRect(card.title->GetObject()).Place({0.5f, 1}, {0.5f, 1}, {0, -kPadding}, {inner, 100});
  card.message = &AddLabel(*card.window, "Message", 50, eng::FontWeight::Regular, popup::palette::kMessage, {});
  card.message->text->SetLineSpacing(1.12f);
  // The message gets what is left between the title area and the buttons: for a height of 860 and
  // a button area of 320 that is 860 - 190 - 60 - 320 - 40 = 250. The height must exceed
  // buttonArea by more than 290, or no room remains.
  eng::RequireRect(card.message->GetObject()).Place({0.5f, 1}, {0.5f, 1}, {0, -kTitleArea},
                                                    {kCardWidth - 2 * kPadding, height - kTitleArea - kPadding - buttonArea - kGap});

  card.closeButton = &world.CreateObject("BtnClose", card.window);
  // Anchor and pivot are both the top right corner, so the inset is negative on both axes and the
  // button keeps to its corner at any card height.
  eng::RequireRect(*card.closeButton).Place({1, 1}, {1, 1}, {-kCloseInset, -kCloseInset}, {kCloseSize, kCloseSize});
  auto& icon = card.closeButton->AddComponent<eng::UIImage>(CloseIcon(kArtScale));
  // Undoes the scale the icon was drawn at, so a change of kArtScale alters its sharpness and not
  // its border size.
  icon.SetPixelScale(1 / kArtScale);
  card.closeButton->AddComponent<eng::UIButtonBase>().onClick.Add(std::move(onClose));
  card.closeButton->AddComponent<lib::tarn::UI::Button::UIButtonScale2>().minScale = 0.9f;

  // Adding the records is enough: Awake calls InitTween right after Build and collects them there.
  AddTweens(panel.GetObject());
  return card;
}

// The position is that of the button's centre, counted from the window's centre, so a button
// resting on CardBottom needs half its own height added.
eng::Object& AddCardButton(eng::Object& window, const char* name, const std::string& labelKey, ButtonLook look,
                           eng::Vec2 position, eng::Vec2 size, std::function<void()> onClick) {
  auto& button = window.GetWorld().CreateObject(name, &window);
  eng::RequireRect(button).Place({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  // Invisible, but it gives the button a surface to be tapped on; the look comes from AddCard
  // below.
  button.AddComponent<eng::UIImage>().SetColor(eng::Color::Clear());  // the tap area
  button.AddComponent<eng::UIButtonBase>().onClick.Add(std::move(onClick));
  button.AddComponent<lib::tarn::UI::Button::UIButtonScale2>().minScale = 0.94f;
  popup::AddCard(button, ButtonCardLook(look), kArtScale);
  const bool positive = look == ButtonLook::Positive;
  auto& label = AddLabel(button, "Label", 54, eng::FontWeight::Bold,
                         positive ? eng::Color::White() : popup::palette::kNegativeLabel, labelKey);
  eng::RequireRect(label.GetObject()).Stretch();
  if (positive) label.text->SetShadow({0, -3}, {0, 0, 0, 0.22f});
  return button;
}

// Found by name, so pop-ups built at different times share one canvas; resolution and sort order
// are set when it is first made and left alone afterwards.
eng::Object& PopupCanvas() {
  auto& world = eng::GetWorld();
  if (eng::Object* existing = world.Find("PopupCanvas")) return *existing;
  auto& object = world.CreateObject("PopupCanvas");
  auto& canvas = object.AddComponent<eng::Canvas>();
  canvas.SetReferenceResolution({1080, 1920});
  canvas.SetExpand(true);
  canvas.SetSortOrder(kPopupCanvasSortOrder);
  return object;
}

// Call it once per card, soon after building: each call adds another FitText and takes the current
// font size as the full one, which would be too small if the title had already been shrunk.
void KeepTitleOnOneLine(const PopupCard& card) {
  if (!card.title) return;
  card.title->text->SetWrap(false);
  // As wide as the card allows between two close buttons, one each side of the centred title.
  eng::RequireRect(card.title->GetObject()).SetWidth(kCardWidth - 2 * (kCloseInset + kCloseSize + 16));
  card.title->GetObject().AddComponent<nPanelArt::FitText>().fullSize = card.title->text->FontSize();
}

}  // namespace nUI::nPopupLayout
