/*
 * Creates the objects, painted pictures and tweens of the language pop-up, its rows and the
 * settings' language button. The builders place objects by fixed canvas measures and return the
 * parts or the text that the caller then wires up. Pictures are made by functions of the canvas
 * scale, and each such function is stored in a component beside its image. RepaintLanguageArt
 * later walks those components and runs the functions again for a new scale.
 */
#include "ui/language/LanguageArt.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/World.h"
#include "engine/present/PictureMaker.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/CanvasGroup.h"
#include "engine/present/ui/UIButtonBase.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UILayout.h"
#include "engine/present/ui/UIRect.h"
#include "ui/popup/PopupArt.h"
#include "ui/toolkit/TweenAnimation.h"

namespace nLocalization::art {
namespace {

namespace palette = nUI::popup::palette;
using nUI::popup::CardStyle;
// The ids the panel base plays on showing and hiding.
constexpr const char* kShowTweenId = "show";
// Tweens that share an id belong to one showing or hiding, so the backdrop's and the card's must
// carry the same ids.
constexpr const char* kHideTweenId = "hide";

constexpr float kTopPadding = 64;
constexpr float kTitleHeight = 90;
constexpr float kTitleSize = 66;
constexpr float kTitleGap = 36;
// Eight rows with seven gaps: 8 * 100 + 7 * 16 = 912.
constexpr float kListHeight = kRowCount * kRowHeight + (kRowCount - 1) * kRowGap;
constexpr float kListGap = 44;
constexpr float kOkWidth = 520;
constexpr float kOkHeight = 140;
constexpr float kLipDrop = 10;
constexpr float kBottomPadding = 60;
// The card's height follows from its contents: 64 + 90 + 36 + 912 + 44 + 140 + 10 + 60 = 1356. A
// new element needs its term here as well as in the offsets used by BuildLanguagePopupArt.
constexpr float kCardHeight =
    kTopPadding + kTitleHeight + kTitleGap + kListHeight + kListGap + kOkHeight + kLipDrop + kBottomPadding;
constexpr float kCloseSize = 96;
constexpr float kCloseInset = 28;
constexpr float kTickSize = 64;
constexpr float kRowTextSize = 48;
constexpr float kLabelSize = 52;
constexpr float kGlobeSize = 64;
constexpr float kShowSeconds = 0.3f;
constexpr float kHideSeconds = 0.2f;
constexpr float kCardStartScale = 0.86f;
constexpr float kCardEndScale = 0.9f;

// A picture painted for a canvas scale, painted again when the scale changes.
class PaintedPicture : public eng::Component {
 public:
  // Kept for the life of the component, so whatever it captures must be held by value.
  std::function<eng::PicturePtr(float)> paint;

  void PaintFor(float pixelsPerUnit) {
    // An unchanged scale costs nothing, which lets a repaint be asked for at every opening.
    if (pixelsPerUnit == paintedAt_ || !paint) return;
    paintedAt_ = pixelsPerUnit;
    if (auto* image = GetObject().GetComponent<eng::UIImage>()) image->SetPicture(paint(pixelsPerUnit));
  }

 private:
  // Zero stands for not painted yet, so the first call with a real scale paints.
  float paintedAt_ = 0;
};

// Ties the painter to the image's own object, where PaintFor looks the image up again. It paints
// at once, so the image has its picture before the caller goes on.
void Paint(eng::UIImage& image, std::function<eng::PicturePtr(float)> paint, float pixelsPerUnit) {
  auto& painted = image.GetObject().AddComponent<PaintedPicture>();
  painted.paint = std::move(paint);
  painted.PaintFor(pixelsPerUnit);
}

eng::UIImage& AddPaintedCard(eng::Object& parent, const CardStyle& style, float pixelsPerUnit) {
  eng::UIImage& card = nUI::popup::AddCard(parent, style, pixelsPerUnit);
  // The card already comes with a picture; this adds the means to paint it again. The style is
  // copied into the painter because the caller's one may be a temporary.
  Paint(card, [style](float scale) { return nUI::popup::CardPicture(style, scale); }, pixelsPerUnit);
  return card;
}

CardStyle CardLook() {
  return {.radius = 56, .fill = palette::kCard, .shadowBlur = 40, .shadowDrop = 18, .shadow = {0, 0, 0, 0.45f}};
}
// A face over a solid lip of a darker shade, as the dialog's buttons.
CardStyle ButtonLook(eng::Color fill, eng::Color lip, float radius) {
  // With no blur the shadow is a hard-edged copy of the face, seen as a lip. It drops 10 * 0.6 = 6
  // units, within the 10 that the card's height keeps for it.
  return {.radius = radius, .fill = fill, .shadowBlur = 0, .shadowDrop = kLipDrop * 0.6f, .shadow = lip};
}

// ---- icons -------------------------------------------------------------------------------

float SegmentDistance(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b, float halfWidth) {
  const eng::Vec2 pa = p - a, ba = b - a;
  // h is the nearest point along the line, from 0 at a to 1 at b, and clamping it makes the ends
  // round. With a = (0, 0), b = (10, 0) and half width 2, the point (13, 4) gives h = 1 and 5 - 2
  // = 3. The two ends must differ, or this divides by zero.
  const float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
  return (pa - ba * h).Length() - halfWidth;
}

// A square picture of `units` canvas units; `draw` paints on a canvas of side `side` pixels.
eng::PicturePtr Icon(float units, float pixelsPerUnit, const std::function<void(eng::PixelCanvas&, float side)>& draw) {
  const float scale = std::clamp(pixelsPerUnit, 0.1f, 4.0f);
  // At least 4 pixels, so that the drawing code has a canvas to work on at very small scales.
  const int side = std::max(eng::PictureMaker::PixelsFor(units, scale), 4);
  eng::PixelCanvas canvas(side, side);
  draw(canvas, float(side));
  // The density comes from the real pixel count, not from the scale asked for: 64 units painted on
  // 32 pixels give 0.5. The picture thus keeps its size in units despite rounding and the limits
  // above.
  return canvas.ToPicture(float(side) / units);
}

// A green disc with a white check mark.
eng::PicturePtr TickPicture(float pixelsPerUnit) {
  return Icon(kTickSize, pixelsPerUnit, [](eng::PixelCanvas& canvas, float side) {
    const eng::Vec2 centre{side / 2, side / 2};
    canvas.FillCircle(centre, side / 2 - 1, palette::kPositive);
    // Turns fractions of the side into pixels, so the mark has the same shape at every scale.
    const auto at = [side](float x, float y) { return eng::Vec2{side * x, side * y}; };
    const float half = side * 0.055f;
    canvas.PaintShape(
        [&](eng::Vec2 p) {
          // The smaller of two distances joins the shapes into one. Both strokes share the point
          // (0.44, 0.67), the low corner of the check mark, as y grows downwards here.
          return std::min(SegmentDistance(p, at(0.29f, 0.52f), at(0.44f, 0.67f), half),
                          SegmentDistance(p, at(0.44f, 0.67f), at(0.72f, 0.36f), half));
        },
        [](eng::Vec2) { return eng::Color::White(); });
  });
}

// A light grey disc with a cross.
eng::PicturePtr ClosePicture(float pixelsPerUnit) {
  return Icon(kCloseSize, pixelsPerUnit, [](eng::PixelCanvas& canvas, float side) {
    const eng::Vec2 centre{side / 2, side / 2};
    // Drawn before the face, which covers all but its lower edge. Radius 0.46 and shift 0.04 add
    // up to half the side, so the lip just reaches the picture's bottom.
    canvas.FillCircle(centre + eng::Vec2{0, side * 0.04f}, side * 0.46f, palette::kNegativeLip);
    canvas.FillCircle(centre, side * 0.46f, palette::kNegative);
    const float arm = side * 0.15f, half = side * 0.04f;
    canvas.PaintShape(
        [&](eng::Vec2 p) {
          // The two diagonals of a square around the centre, joined by taking the smaller
          // distance.
          return std::min(SegmentDistance(p, centre - eng::Vec2{arm, arm}, centre + eng::Vec2{arm, arm}, half),
                          SegmentDistance(p, centre - eng::Vec2{arm, -arm}, centre + eng::Vec2{arm, -arm}, half));
        },
        [](eng::Vec2) { return palette::kNegativeLabel; });
  });
}

// A white globe: its rim, a meridian and the equator.
eng::PicturePtr GlobePicture(float pixelsPerUnit) {
  return Icon(kGlobeSize, pixelsPerUnit, [](eng::PixelCanvas& canvas, float side) {
    const eng::Vec2 c{side / 2, side / 2};
    const float r = side * 0.44f, line = side * 0.07f;
    canvas.FillRing(c, r, r - line, eng::Color::White());
    canvas.PaintShape(
        [&](eng::Vec2 p) {
          // The meridian: an ellipse half as wide as tall, as a ring of the line's width.
          const eng::Vec2 q{(p.x - c.x) / (r * 0.45f), (p.y - c.y) / r};
          // q has length 1 on the ellipse, so the difference from 1 measures how far off the line
          // a point is. Multiplying by the half width r * 0.45 turns that back into pixels,
          // exactly so along the equator.
          const float meridian = std::abs(q.Length() - 1) * r * 0.45f - line / 2;
          const float equator = SegmentDistance(p, c - eng::Vec2{r, 0}, c + eng::Vec2{r, 0}, line / 2);
          return std::min(meridian, equator);
        },
        [](eng::Vec2) { return eng::Color::White(); });
  });
}

// ---- pieces ------------------------------------------------------------------------------

eng::Object& Child(eng::Object& parent, const char* name) { return parent.GetWorld().CreateObject(name, &parent); }

// Puts a top-anchored element `top` canvas units below its parent's top edge.
void PlaceFromTop(eng::Object& object, float top, eng::Vec2 size) {
  // Anchor and pivot are both the top centre, so the offset is measured between top edges; it is
  // negative because canvas y grows upwards.
  eng::RequireRect(object).Place({0.5f, 1}, {0.5f, 1}, {0, -top}, size);
}

eng::UIText& AddText(eng::Object& object, float size, eng::FontWeight weight, eng::Color color) {
  auto& text = object.AddComponent<eng::UIText>();
  text.SetFontSize(size);
  text.SetWeight(weight);
  text.SetColor(color);
  return text;
}

// A text filling its button, a little in from the sides.
eng::UIText& AddButtonLabel(eng::Object& button, float leftInset = 16) {
  auto& label = Child(button, "Label");
  auto& rect = eng::RequireRect(label);
  rect.Stretch();
  // Insets from the stretched edges: the minimum corner moves in by leftInset and the maximum
  // corner by 16, hence the minus sign.
  rect.SetOffsetMin({leftInset, 0});
  rect.SetOffsetMax({-16, 0});
  eng::UIText& text = AddText(label, kLabelSize, eng::FontWeight::Bold, eng::Color::White());
  text.SetWrap(false);
  text.SetShadow({0, -3}, {0, 0, 0, 0.22f});
  return text;
}

// The object takes the taps on its rectangle.
void TakeTaps(eng::Object& object) {
  // The image is invisible and only gives the rectangle something to be hit; a caller may colour
  // it afterwards, as the backdrop does.
  object.AddComponent<eng::UIImage>().SetColor(eng::Color::Clear());
  object.AddComponent<eng::UIButtonBase>();
}

void AddTween(eng::Object& object, const char* id, eng::TweenKind kind, eng::TweenValue from, eng::TweenValue to,
              float seconds, eng::Ease ease) {
  auto& tween = object.AddComponent<lib::tarn::UI::Tween::TweenAnimation>(
      eng::MakeTweenRecord(id, "", kind, from, to, seconds, ease));
  // Played by the panel's show and hide, never by themselves; the pop-up opens on a paused game too.
  tween.autoCreate = false;
  // Both flags are off so that building the pop-up moves nothing: otherwise the show and hide
  // tweens would start together on the same values.
  tween.autoPlay = false;
  tween.unscaledTime = true;
}

// The backdrop fades in as the card grows to its size with a little overshoot; both go the
// other way, quicker, on hiding.
void AddShowAndHideTweens(eng::Object& backdrop, eng::Object& card) {
  using eng::TweenKind;
  using eng::TweenValue;
  // The fade ends at the colour's own alpha, not at 1, so the backdrop keeps the transparency
  // given by the palette.
  const float backdropAlpha = palette::kBackdrop.a;
  AddTween(backdrop, kShowTweenId, TweenKind::Fade, TweenValue::Of(0.0f), TweenValue::Of(backdropAlpha),
           kShowSeconds, eng::Ease::OutSine);
  AddTween(card, kShowTweenId, TweenKind::Scale, TweenValue::Of(eng::Vec3{kCardStartScale, kCardStartScale, 1}),
           TweenValue::Of(eng::Vec3{1, 1, 1}), kShowSeconds, eng::Ease::OutBack);
  // Runs beside the scale tween of the same id and ends sooner, after 0.3 * 0.6 = 0.18 seconds, so
  // the card is opaque while it is still settling.
  AddTween(card, kShowTweenId, TweenKind::Fade, TweenValue::Of(0.0f), TweenValue::Of(1.0f), kShowSeconds * 0.6f,
           eng::Ease::OutSine);
  AddTween(backdrop, kHideTweenId, TweenKind::Fade, TweenValue::Of(backdropAlpha), TweenValue::Of(0.0f),
           kHideSeconds, eng::Ease::InSine);
  AddTween(card, kHideTweenId, TweenKind::Scale, TweenValue::Of(eng::Vec3{1, 1, 1}),
           TweenValue::Of(eng::Vec3{kCardEndScale, kCardEndScale, 1}), kHideSeconds, eng::Ease::InBack);
  AddTween(card, kHideTweenId, TweenKind::Fade, TweenValue::Of(1.0f), TweenValue::Of(0.0f), kHideSeconds,
           eng::Ease::InSine);
}

}  // namespace

float CanvasScaleOf(const eng::Object& object) {
  const auto* canvas = object.GetComponentInParent<eng::Canvas>();
  // An object outside a canvas gets a middling scale; pictures painted with it are corrected by a
  // later RepaintLanguageArt.
  return canvas ? canvas->Scale() : 0.5f;
}

// The names "Title" and, on the OK button, "Label" are part of the contract: PopupLanguage finds
// those children by name to give them their translated texts.
LanguagePopupParts BuildLanguagePopupArt(eng::Object& parent, float pixelsPerUnit) {
  LanguagePopupParts parts;
  parts.backdrop = &Child(parent, "Backdrop");
  eng::RequireRect(*parts.backdrop).Stretch();
  TakeTaps(*parts.backdrop);  // the screens below take no tap while the pop-up is open
  parts.backdrop->GetComponent<eng::UIImage>()->SetColor(palette::kBackdrop);

  parts.card = &Child(parent, "Card");
  eng::RequireRect(*parts.card).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kCardWidth, kCardHeight});
  TakeTaps(*parts.card);  // a tap between the rows stays on the card
  parts.card->AddComponent<eng::CanvasGroup>();
  AddPaintedCard(*parts.card, CardLook(), pixelsPerUnit);

  auto& title = Child(*parts.card, "Title");
  // Leaves the close button's width and inset free on both sides, so the title stays centred and
  // clear of it: 900 - 2 * (96 + 28) = 652.
  PlaceFromTop(title, kTopPadding, {kCardWidth - 2 * (kCloseSize + kCloseInset), kTitleHeight});
  AddText(title, kTitleSize, eng::FontWeight::Bold, palette::kTitle).SetWrap(false);

  parts.close = &Child(*parts.card, "ButtonClose");
  // Anchored and pivoted at the card's top right corner, hence both offsets are negative.
  eng::RequireRect(*parts.close).Place({1, 1}, {1, 1}, {-kCloseInset, -kCloseInset}, {kCloseSize, kCloseSize});
  TakeTaps(*parts.close);
  auto& cross = Child(*parts.close, "Icon");
  eng::RequireRect(cross).Stretch();
  auto& crossImage = cross.AddComponent<eng::UIImage>();
  // The tap has to reach the button object behind the icon.
  crossImage.SetRaycastTarget(false);
  Paint(crossImage, ClosePicture, pixelsPerUnit);

  parts.languages = &Child(*parts.card, "Languages");
  PlaceFromTop(*parts.languages, kTopPadding + kTitleHeight + kTitleGap, {kRowWidth, kListHeight});
  parts.languages->AddComponent<eng::UIVerticalLayout>().spacing = kRowGap;

  parts.tick = &Child(*parts.languages, "Tick");
  auto& tickRect = eng::RequireRect(*parts.tick);
  tickRect.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kTickSize, kTickSize});
  // The tick starts among the rows but must not take a place in their stack; the pop-up moves it
  // onto the chosen row later.
  tickRect.SetIgnoreLayout(true);
  auto& tickImage = parts.tick->AddComponent<eng::UIImage>();
  tickImage.SetRaycastTarget(false);
  Paint(tickImage, TickPicture, pixelsPerUnit);

  parts.ok = &Child(*parts.card, "ButtonOK");
  // The button starts 1146 below the card's top and ends at 1286, which leaves the 70 units of lip
  // and bottom padding.
  PlaceFromTop(*parts.ok, kTopPadding + kTitleHeight + kTitleGap + kListHeight + kListGap, {kOkWidth, kOkHeight});
  TakeTaps(*parts.ok);
  AddPaintedCard(*parts.ok, ButtonLook(palette::kPositive, palette::kPositiveLip, 44), pixelsPerUnit);
  AddButtonLabel(*parts.ok);

  AddShowAndHideTweens(*parts.backdrop, *parts.card);
  return parts;
}

eng::UIText& BuildLanguageRowArt(eng::Object& row, float pixelsPerUnit) {
  // Fixes the row's size; a corner radius of half its height then makes the ends full half
  // circles.
  eng::RequireRect(row).Place({0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {kRowWidth, kRowHeight});
  TakeTaps(row);
  AddPaintedCard(row, ButtonLook(palette::kNeutral, palette::kNeutralLip, kRowHeight / 2), pixelsPerUnit);
  eng::UIText& text = AddButtonLabel(row);
  text.SetFontSize(kRowTextSize);
  text.SetShadow({0, 0});  // a dimmed name would keep a dark smudge under it
  return text;
}

eng::UIText& BuildLanguageButtonArt(eng::Object& button, float pixelsPerUnit) {
  TakeTaps(button);
  AddPaintedCard(button, ButtonLook(palette::kNeutral, palette::kNeutralLip, 44), pixelsPerUnit);
  auto& globe = Child(button, "Icon");
  // Hangs from the middle of the left edge, 36 units in.
  eng::RequireRect(globe).Place({0, 0.5f}, {0, 0.5f}, {36, 0}, {kGlobeSize, kGlobeSize});
  auto& globeImage = globe.AddComponent<eng::UIImage>();
  globeImage.SetRaycastTarget(false);
  Paint(globeImage, GlobePicture, pixelsPerUnit);
  // The label begins where the globe ends, at 36 + 64 = 100 units, and is centred in what remains
  // if the text is centred.
  return AddButtonLabel(button, 36 + kGlobeSize);
}

void RepaintLanguageArt(eng::Object& root, float pixelsPerUnit) {
  // Inactive objects are included, or a hidden picture would come back painted for the old scale.
  for (PaintedPicture* picture : root.GetComponentsInChildren<PaintedPicture>(/*includeInactive=*/true))
    picture->PaintFor(pixelsPerUnit);
}

}  // namespace nLocalization::art
