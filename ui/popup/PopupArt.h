#pragma once
// The look of the dialog and the toast, drawn by code like the game's other panels: rounded
// cards over a soft drop shadow (or a solid lip under a button), as nine-sliced pictures so
// one small picture stretches to any card size with its corners and shadow intact.
//
// A card's picture reaches CardMargin() canvas units beyond the card on every side (room for
// the shadow); AddCard places an image that far out around its parent's rectangle.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/present/Picture.h"
#include "engine/present/ui/UIImage.h"

namespace nUI::popup {

struct CardStyle {
  float radius = 48;        // canvas units
  eng::Color fill = eng::Color::White();
  float shadowBlur = 32;    // canvas units of soft edge; below one pixel the edge is hard (a lip)
  float shadowDrop = 14;    // canvas units the shadow sits below the card
  eng::Color shadow{0, 0, 0, 0.4f};
};

// Canvas units the picture reaches beyond the card on every side.
float CardMargin(const CardStyle& style);
// The card's nine-sliced picture for a canvas showing `pixelsPerUnit` screen pixels per unit.
eng::PicturePtr CardPicture(const CardStyle& style, float pixelsPerUnit);
// A child "Card" of `parent` drawing the card over the parent's whole rectangle (no taps).
eng::UIImage& AddCard(eng::Object& parent, const CardStyle& style, float pixelsPerUnit);
// Redraws an AddCard image for another canvas scale.
void RepaintCard(eng::UIImage& card, const CardStyle& style, float pixelsPerUnit);

// A tween of a value from `from` to `to` on real time (dialogs and toasts move while the game
// is paused), killed with the other tweens of `owner`.
eng::Tween RealTimeTween(const eng::Component& owner, std::function<void(float)> apply, float from, float to,
                         float seconds, eng::Ease ease);

// The palette shared by the dialog and the toast.
namespace palette {
inline constexpr eng::Color kBackdrop{0.04f, 0.05f, 0.10f, 0.62f};
inline constexpr eng::Color kCard = eng::Color::FromBytes(248, 249, 253);
inline constexpr eng::Color kTitle = eng::Color::FromBytes(38, 47, 82);
inline constexpr eng::Color kMessage = eng::Color::FromBytes(86, 96, 128);
inline constexpr eng::Color kPositive = eng::Color::FromBytes(72, 196, 120);
inline constexpr eng::Color kPositiveLip = eng::Color::FromBytes(44, 146, 86);
inline constexpr eng::Color kNeutral = eng::Color::FromBytes(84, 142, 234);
inline constexpr eng::Color kNeutralLip = eng::Color::FromBytes(56, 104, 188);
inline constexpr eng::Color kNegative = eng::Color::FromBytes(226, 230, 240);
inline constexpr eng::Color kNegativeLip = eng::Color::FromBytes(188, 194, 212);
inline constexpr eng::Color kNegativeLabel = eng::Color::FromBytes(78, 88, 120);
inline constexpr eng::Color kToast = eng::Color::FromBytes(30, 36, 58, 240);
}  // namespace palette

}  // namespace nUI::popup
