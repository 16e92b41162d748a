/*
 * Builds UI elements by hanging components on freshly created child objects and records tweens on
 * a panel for it to play later. The Add functions for pictures, labels and buttons go through
 * AddHolder, which creates the child in the parent's world and places its rectangle; AddButton
 * then nests AddImage and AddLabel inside its face. AddLabel also attaches FitText, which works in
 * LateUpdate on the text and rectangle of its own object. The tweens must be on the panel before
 * PanelUI::InitTween collects them, so add them in Build or call InitTween again afterwards.
 */
#include "ui/panels/PanelArt.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/present/ui/CanvasGroup.h"
#include "engine/present/ui/UIButtonBase.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIText.h"
#include "playerdata/items/ItemPicture.h"
#include "services/localization/LocalizedLabel.h"
#include "ui/toolkit/TweenAnimation.h"
#include "ui/toolkit/UIButtonFeedback.h"

namespace nUI::nPanelArt {
namespace {

using lib::tarn::UI::Tween::TweenAnimation;

// The button face is drawn this tall; shorter buttons draw its border smaller.
constexpr float kButtonFaceHeight = 184;
// Icons are drawn this size; they are shown at most at it, so they stay sharp.
constexpr float kIconPixels = 96;

void PlaceRect(eng::Object& object, const Place& place) {
  eng::RequireRect(object).Place(place.anchor, place.pivot, place.position, place.size);
}

// An animation the panel base plays by its id; it never starts by itself.
void AddTween(eng::Object& panel, eng::TweenRecord record) {
  auto& tween = panel.AddComponent<TweenAnimation>(std::move(record));
  tween.autoCreate = false;
  tween.autoPlay = false;
}

}  // namespace

eng::PicturePtr Picture(const std::string& name) {
  return nDataConfig::nItemConfig::ItemPicture("UI/" + name).Get();
}

eng::Object& AddHolder(eng::Object& parent, const char* name, const Place& place) {
  auto& object = parent.GetWorld().CreateObject(name, &parent);
  PlaceRect(object, place);
  return object;
}

eng::Object& AddStretched(eng::Object& parent, const char* name) {
  auto& object = parent.GetWorld().CreateObject(name, &parent);
  eng::RequireRect(object).Stretch();
  return object;
}

// The image is no raycast target: an icon laid over a button must not take the tap meant for the
// face beneath it.
eng::UIImage& AddImage(eng::Object& parent, const char* name, const std::string& picture, const Place& place,
                       eng::Color tint) {
  auto& object = AddHolder(parent, name, place);
  auto& image = object.AddComponent<eng::UIImage>(Picture(picture));
  image.SetColor(tint);
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(false);
  return image;
}

// Unlike AddImage this leaves the aspect free, since a nine-sliced picture is meant to stretch to
// any rectangle while its border keeps its size.
eng::UIImage& AddSliced(eng::Object& parent, const char* name, const std::string& picture, const Place& place,
                        eng::Color tint, float pixelScale) {
  auto& object = AddHolder(parent, name, place);
  auto& image = object.AddComponent<eng::UIImage>(Picture(picture));
  image.SetType(eng::ImageType::Sliced);
  image.SetPixelScale(pixelScale);
  image.SetColor(tint);
  image.SetRaycastTarget(false);
  return image;
}

nLocalization::LocalizedLabel& AddLabel(eng::Object& parent, const char* name, const Place& place, float fontSize,
                                        std::string key, eng::Color color) {
  auto& object = AddHolder(parent, name, place);
  auto& text = object.AddComponent<eng::UIText>();
  text.SetFontSize(fontSize);
  text.SetWeight(eng::FontWeight::Bold);
  text.SetColor(color);
  // The shadow drops by an eighteenth of the font size but by at least 2 units: size 72 gives 4,
  // size 30 would give 1.67 and gets 2.
  text.SetShadow({0, -std::max(2.0f, fontSize / 18)}, kShadowInk);
  text.SetWrap(false);
  // FitText has to sit on the same object as the UIText and its rectangle, because it looks both
  // up there. It gets the unshrunk size, as it starts each new fit from that.
  object.AddComponent<FitText>().fullSize = fontSize;
  auto& label = object.AddComponent<nLocalization::LocalizedLabel>();
  label.text = &text;
  if (!key.empty()) label.SetKey(std::move(key));
  return label;
}

// Refits when the text or the rectangle's width has changed since the last fit, so an unchanged
// label costs two comparisons a frame. A new fullSize alone does not trigger a refit. The starting
// width of -1 lets the first frame through even for an empty text.
void FitText::LateUpdate() {
  auto* text = GetObject().GetComponent<eng::UIText>();
  const auto* rect = GetObject().GetComponent<eng::UIRect>();
  if (!text || !rect) return;
  const float width = rect->Size().x;
  if (text->Text() == fittedText_ && width == fittedWidth_) return;
  fittedText_ = text->Text();
  fittedWidth_ = width;
  // Back to full size before measuring, so a short text that replaces a long one grows again
  // instead of keeping the shrunken font.
  text->SetFontSize(fullSize);
  // A rectangle with no width yet gives nothing to fit to; once it gets one, the changed width
  // brings the code back here.
  if (width <= 0) return;
  // A text's width is not quite proportional to its size (the outline and shadow keep theirs):
  // a second look settles it.
  for (int tries = 0; tries < 3; ++tries) {
    // Scales the font by the ratio of place to need, with one percent to spare: at size 72, a text
    // needing 400 units in a width of 300 goes to 72 * 300 / 400 * 0.99 = 53.46. The next round
    // measures again and stops once it fits.
    const float needed = text->PreferredSize().x;
    if (needed <= width || needed <= 0) return;
    text->SetFontSize(text->FontSize() * width / needed * 0.99f);
  }
}

eng::Object& AddButton(eng::Object& parent, const char* name, const Place& place, const ButtonLook& look,
                       std::function<void()> onClick) {
  auto& button = AddHolder(parent, name, place);
  auto& face = button.AddComponent<eng::UIImage>(Picture("button"));
  face.SetType(eng::ImageType::Sliced);
  // The border shrinks in step with the height, so that its corners still fit a low button: a
  // height of 92 gives 0.5, and 184 or more stays at 1.
  face.SetPixelScale(std::min(1.0f, place.size.y / kButtonFaceHeight));
  face.SetColor(look.tint);
  auto& clicks = button.AddComponent<eng::UIButtonBase>();
  clicks.onClick.Add(std::move(onClick));
  button.AddComponent<lib::tarn::UI::Button::UIButtonScale2>().minScale = 0.92f;

  // The face's top is its lit side: what it carries sits a little above the middle.
  const float lift = place.size.y * 0.04f;
  // The tightest of three limits wins. On a 560 x 150 button they are 96, 93 and 347.2, so the
  // icon is 93 units wide.
  const float iconSize = std::min({kIconPixels, place.size.y * 0.62f, place.size.x * 0.62f});
  const bool both = !look.icon.empty() && !look.labelKey.empty();
  if (!look.icon.empty()) {
    // With a label beside it the icon moves towards the left edge, by the height rather than the
    // width: on a 560 x 150 button x is -280 + 82.5 = -197.5. Alone it stays centred.
    const float x = both ? -place.size.x / 2 + place.size.y * 0.55f : 0;
    auto& icon = AddImage(button, "Icon", look.icon, Centre({x, lift}, {iconSize, iconSize}));
    icon.SetColor(eng::Color::White());
  }
  if (!look.labelKey.empty()) {
    // The label gives up half the button's height to the icon and shifts right: on 560 x 150 the
    // inset is 75, the centre 47.5 and the width 435. Without an icon it is centred and 510 wide.
    const float inset = both ? place.size.y * 0.5f : 0;
    AddLabel(button, "Label", Centre({inset / 2 + (both ? 10.0f : 0.0f), lift}, {place.size.x - inset - 50, place.size.y}),
             look.fontSize, look.labelKey);
  }
  return button;
}

// Relies on the child name "Label" that AddButton gives; a button built without a labelKey has no
// such child and yields null.
nLocalization::LocalizedLabel* ButtonLabel(eng::Object& button) {
  eng::Object* label = button.FindChild("Label");
  return label ? label->GetComponent<nLocalization::LocalizedLabel>() : nullptr;
}

// The fades aim at PanelGroup, so it is given a CanvasGroup first unless it already has one. On
// showing, the fade ends at 0.22 s and the scale at 0.32 s; on hiding both take 0.18 s.
void AddShowHideTweens(eng::Object& panel, const std::string& content) {
  if (eng::Object* group = panel.FindChild("PanelGroup"); group && !group->GetComponent<eng::CanvasGroup>())
    group->AddComponent<eng::CanvasGroup>();
  using eng::TweenKind;
  using eng::TweenValue;
  AddTween(panel, eng::MakeTweenRecord("show", "PanelGroup", TweenKind::Fade, TweenValue::Of(0.0f),
                                       TweenValue::Of(1.0f), 0.22f, eng::Ease::OutSine));
  AddTween(panel, eng::MakeTweenRecord("show", content, TweenKind::Scale, TweenValue::Of(eng::Vec3{0.9f, 0.9f, 1}),
                                       TweenValue::Of(eng::Vec3{1, 1, 1}), 0.32f, eng::Ease::OutBack));
  AddTween(panel, eng::MakeTweenRecord("hide", "PanelGroup", TweenKind::Fade, TweenValue::Of(1.0f),
                                       TweenValue::Of(0.0f), 0.18f, eng::Ease::InSine));
  AddTween(panel, eng::MakeTweenRecord("hide", content, TweenKind::Scale, TweenValue::Of(eng::Vec3{1, 1, 1}),
                                       TweenValue::Of(eng::Vec3{0.95f, 0.95f, 1}), 0.18f, eng::Ease::InSine));
}

// Shares the id "show", so the panel plays it together with its own show tweens. A long delay
// outlasts those: 0.2 s plus the default 0.35 s ends at 0.55 s, after the panel has settled at
// 0.32 s.
void AddPopInTween(eng::Object& panel, const std::string& target, float delay, float duration) {
  AddTween(panel, eng::MakeTweenRecord("show", target, eng::TweenKind::Scale, eng::TweenValue::Of(eng::Vec3{0, 0, 1}),
                                       eng::TweenValue::Of(eng::Vec3{1, 1, 1}), duration, eng::Ease::OutBack, delay));
}

}  // namespace nUI::nPanelArt
