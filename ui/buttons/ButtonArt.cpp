/*
 * Builds the booster and setting buttons as objects with images and labels, and repaints them when
 * what they show changes. A booster's pieces come back as BoosterParts, which the behaviour keeps
 * and passes to ShowBooster with the current stock. A setting button is an empty tap area first;
 * faces are then laid over it, each painted for the canvas scale found at that moment. Each face's
 * SettingCard remembers that scale, so RepaintSettingFaces paints again only the cards whose scale
 * has changed.
 */
#include "ui/buttons/ButtonArt.h"

#include <string>

#include "engine/core/World.h"
#include "engine/present/PictureMaker.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/UIButtonBase.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIText.h"
#include "services/localization/LocalizedLabel.h"
#include "ui/panels/PanelArt.h"
#include "ui/popup/PopupArt.h"
#include "ui/toolkit/UIButtonFeedback.h"

namespace nUI::nButton::art {
namespace {

using namespace nUI::nPanelArt;
namespace palette = nUI::popup::palette;

// Canvas units of the 1080 x 1920 reference.
constexpr float kBoosterSize = 164;  // the face, inside its 184-unit slot
constexpr float kStockBadge = 70;
constexpr eng::Vec2 kAdsBadge{92, 64};
constexpr float kSettingRadius = 44;
constexpr float kSettingLip = 6;
constexpr float kSettingIcon = 76;
constexpr float kSettingLabel = 50;

constexpr eng::Color kBadgeRed = eng::Color::FromBytes(236, 70, 88);
constexpr eng::Color kBadgePurple = eng::Color::FromBytes(140, 84, 238);
constexpr eng::Color kUnavailable = eng::Color::FromBytes(128, 132, 150);

// Badges are drawn at twice the size a 1080-wide window shows them: sharp on a large window.
constexpr float kBadgeArtScale = 2;

eng::Object& Child(eng::Object& parent, const char* name) { return parent.GetWorld().CreateObject(name, &parent); }

eng::UIImage& AddBadgeImage(eng::Object& badge, eng::PicturePtr picture) {
  auto& image = badge.AddComponent<eng::UIImage>(std::move(picture));
  // The badge overlaps the button's face, so it must let taps through to the button.
  image.SetRaycastTarget(false);
  return image;
}

// Hands the number's text back through `text` so that ShowBooster can change it. The badge's
// centre lies 18 units in from the face's top right corner, so with a radius of 35 it stands out
// 17 units past both edges. Its circle is painted 140 pixels wide (70 x 2).
eng::Object& AddStockBadge(eng::Object& button, eng::UIText*& text) {
  auto& badge = AddHolder(button, "StockBadge", {{1, 1}, {0.5f, 0.5f}, {-18, -18}, {kStockBadge, kStockBadge}});
  const int pixels = int(kStockBadge * kBadgeArtScale);
  AddBadgeImage(badge, eng::PictureMaker::Circle(pixels, kBadgeRed, 100));
  nLocalization::LocalizedLabel& label = AddLabel(badge, "TxtLeft", Centre({0, 2}, {kStockBadge, kStockBadge}), 46);
  text = label.text.Get();
  return badge;
}

eng::Object& AddAdsBadge(eng::Object& button) {
  auto& badge = AddHolder(button, "IconAds", {{1, 1}, {0.5f, 0.5f}, {-22, -18}, kAdsBadge});
  const int w = int(kAdsBadge.x * kBadgeArtScale), h = int(kAdsBadge.y * kBadgeArtScale);
  // The radius is half the height, which rounds the ends fully: 184 x 128 pixels with a radius of
  // 64.
  AddBadgeImage(badge, eng::PictureMaker::RoundedRect(w, h, h / 2.0f, kBadgePurple, 100, eng::Color::White(), 5));
  AddImage(badge, "Icon", "icon_ads", Centre({0, 0}, {50, 50}));
  return badge;
}

// ---- setting faces -------------------------------------------------------------------------

popup::CardStyle FaceStyle(const SettingLook& look) {
  // Without blur, the shadow dropped by 6 units shows as a hard-edged lip under the face.
  return {.radius = kSettingRadius, .fill = look.fill, .shadowBlur = 0, .shadowDrop = kSettingLip, .shadow = look.lip};
}

float CanvasScaleOf(const eng::Object& object) {
  const auto* canvas = object.GetComponentInParent<eng::Canvas>();
  // With no canvas above the object, or one whose scale is not above 0, half a pixel per unit is
  // used, so a card is never painted for a scale of 0.
  return canvas && canvas->Scale() > 0 ? canvas->Scale() : 0.5f;
}

// A face's card, painted for the scale of the canvas it is drawn on.
class SettingCard : public eng::Component {
 public:
  popup::CardStyle style;

  void PaintFor(float pixelsPerUnit) {
    // paintedAt_ starts at 0, which CanvasScaleOf never returns, so the first call paints; later
    // calls with the same scale return at once.
    if (pixelsPerUnit == paintedAt_) return;
    paintedAt_ = pixelsPerUnit;
    if (auto* image = GetObject().GetComponent<eng::UIImage>()) popup::RepaintCard(*image, style, pixelsPerUnit);
  }

 private:
  float paintedAt_ = 0;
};

}  // namespace

BoosterParts BuildBoosterArt(eng::Object& slot, const char* name, eng::Color tint, const std::string& icon) {
  BoosterParts parts;
  parts.tint = tint;
  parts.button = &AddButton(slot, name, Centre({0, 0}, {kBoosterSize, kBoosterSize}), Look(tint, icon), nullptr);
  parts.face = parts.button->GetComponent<eng::UIImage>();
  // An icon object that is not found leaves parts.icon null, which ShowBooster allows for.
  if (eng::Object* iconObject = parts.button->FindChild("Icon")) parts.icon = iconObject->GetComponent<eng::UIImage>();
  parts.stockBadge = &AddStockBadge(*parts.button, parts.stockText);
  parts.adsBadge = &AddAdsBadge(*parts.button);
  return parts;
}

// At most one badge shows. Available with a stock of 2 shows the red badge with "2"; with 0, the
// ad badge; unavailable, neither, whatever the stock, with a grey face and the icon at 45%
// opacity. The text is set even while its badge is hidden.
void ShowBooster(const BoosterParts& parts, int stock, bool available) {
  if (parts.stockText) parts.stockText->SetText(std::to_string(stock));
  if (parts.stockBadge) parts.stockBadge->SetActive(available && stock > 0);
  if (parts.adsBadge) parts.adsBadge->SetActive(available && stock == 0);
  if (parts.face) parts.face->SetColor(available ? parts.tint : kUnavailable);
  if (parts.icon) parts.icon->SetColor(eng::Color{1, 1, 1, available ? 1.0f : 0.45f});
}

SettingLook OnLook() { return {palette::kPositive, palette::kPositiveLip, eng::Color::White()}; }
SettingLook OffLook() { return {palette::kNegative, palette::kNegativeLip, palette::kNegativeLabel}; }
SettingLook RateLook() { return {eng::Color::FromBytes(255, 170, 54), eng::Color::FromBytes(214, 124, 20), eng::Color::White()}; }
SettingLook NeutralLook() { return {palette::kNeutral, palette::kNeutralLip, eng::Color::White()}; }

eng::Object& BuildSettingButton(eng::Object& holder, const char* name) {
  auto& button = Child(holder, name);
  eng::RequireRect(button).Stretch();
  button.AddComponent<eng::UIImage>().SetColor(eng::Color::Clear());  // the tap area
  button.AddComponent<eng::UIButtonBase>();
  button.AddComponent<lib::tarn::UI::Button::UIButtonScale2>().minScale = 0.95f;
  return button;
}

eng::Object& AddSettingFace(eng::Object& button, const char* name, const SettingLook& look, const std::string& icon,
                            const std::string& labelKey) {
  auto& face = Child(button, name);
  eng::RequireRect(face).Stretch();
  const float scale = CanvasScaleOf(button);
  eng::UIImage& card = popup::AddCard(face, FaceStyle(look), scale);
  auto& painted = card.GetObject().AddComponent<SettingCard>();
  // The style must be set before PaintFor, which paints with it. That call also records the scale,
  // so a repaint at the same scale does no work.
  painted.style = FaceStyle(look);
  painted.PaintFor(scale);

  // The layout follows the button's height, so the holder must have its size by now. At a height
  // of 140 the icon's centre is 70 from the left and the icon spans 32 to 108; the label starts at
  // 112.
  const float height = eng::RequireRect(button).Size().y;
  const float lift = kSettingLip / 2;  // the face stands on its lip
  auto& iconImage = AddImage(face, "Icon", icon, {{0, 0.5f}, {0.5f, 0.5f}, {height * 0.5f, lift}, {kSettingIcon, kSettingIcon}});
  iconImage.SetColor(look.ink);
  nLocalization::LocalizedLabel& label =
      AddLabel(face, "Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {height * 0.35f, lift}, {0, 100}}, kSettingLabel, labelKey, look.ink);
  // The label takes the face's width after the icon, whatever the holder's width.
  auto& rect = eng::RequireRect(label.GetObject());
  rect.SetAnchors({0, 0.5f}, {1, 0.5f});
  // The label ends 24 units before the right edge and is 100 units high, centred 3 above the
  // middle like the icon (-47 to 53).
  rect.SetOffsetMin({height * 0.8f, -50 + lift});
  rect.SetOffsetMax({-24, 50 + lift});
  // White labels keep their shadow; on any other ink it is cleared.
  if (look.ink != eng::Color::White()) label.text->SetShadow({0, 0}, eng::Color::Clear());
  return face;
}

void RepaintSettingFaces(eng::Object& root) {
  const float scale = CanvasScaleOf(root);
  // Inactive faces are included because a switch hides one of its two, which would otherwise
  // appear later painted for the old scale.
  for (SettingCard* card : root.GetComponentsInChildren<SettingCard>(/*includeInactive=*/true)) card->PaintFor(scale);
}

}  // namespace nUI::nButton::art
