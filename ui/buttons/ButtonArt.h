#pragma once
// The look of the booster and setting buttons, drawn by code in the screens' style.
//
// A booster button fills its slot of the in-game screen's bottom bar: a raised face with the
// booster's icon, a red stock badge with the number at its top right and, in that place, the ad
// badge once the free stock is used up. A booster that can do nothing is shown greyed.
//
// A setting button fills its holder on the settings card: a wide rounded face over a darker lip
// with an icon at the left and a label, like the language button above it. A switch has two such
// faces, one for on and one for off, and shows one of them.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class UIImage;
class UIText;
}  // namespace eng

namespace nUI::nButton::art {

struct BoosterParts {
  eng::Object* button = nullptr;      // takes the taps
  eng::UIImage* face = nullptr;
  eng::UIImage* icon = nullptr;
  eng::Object* stockBadge = nullptr;  // the number's badge
  eng::UIText* stockText = nullptr;
  eng::Object* adsBadge = nullptr;    // shown in its place when the stock is used up
  eng::Color tint{};
};

// The booster button named `name` filling `slot` (its behaviour listens to its taps).
BoosterParts BuildBoosterArt(eng::Object& slot, const char* name, eng::Color tint, const std::string& icon);
// Shows `stock` on the badge, or the ad badge when it is 0; greyed without badges when the
// booster is not `available`.
void ShowBooster(const BoosterParts& parts, int stock, bool available);

// The colours of a setting face.
struct SettingLook {
  eng::Color fill;
  eng::Color lip;
  eng::Color ink;  // icon and label
};
SettingLook OnLook();       // a switch that is on
SettingLook OffLook();      // a switch that is off
SettingLook RateLook();     // the rate button
SettingLook NeutralLook();  // the privacy button

// A setting button's tap area filling `holder`, named `name` (the tap path finds it by name).
eng::Object& BuildSettingButton(eng::Object& holder, const char* name);
// One face of a setting button over its whole area, named `name`, with an icon of the UI set
// and the label of `labelKey`.
eng::Object& AddSettingFace(eng::Object& button, const char* name, const SettingLook& look, const std::string& icon,
                            const std::string& labelKey);
// Paints the faces below `root` again when the canvas they are drawn on changed its scale.
void RepaintSettingFaces(eng::Object& root);

}  // namespace nUI::nButton::art
