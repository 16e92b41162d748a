#pragma once
// The look the game's pop-ups share, drawn by code: a rounded card with a soft shadow over a
// dimmed backdrop that keeps taps from the screens below, a title, a message, buttons with a
// solid lip, and a round close button in the card's corner. The card scales in while the
// backdrop fades in, and leaves the other way round (the panel's "show" and "hide" tweens).
//
// Pop-ups live on a canvas of their own above every screen and below the framework's dialog
// and toast.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "services/localization/LocalizedLabel.h"
#include "ui/panels/PanelUI.h"

namespace nUI::nPopupLayout {

inline constexpr int kPopupCanvasSortOrder = 500;
inline constexpr float kCardWidth = 900;
inline constexpr float kShowSeconds = 0.3f;
inline constexpr float kHideSeconds = 0.2f;

enum class ButtonLook { Positive, Negative };

struct PopupCard {
  eng::Object* backdrop = nullptr;
  eng::Object* window = nullptr;  // the card and everything on it
  nLocalization::LocalizedLabel* title = nullptr;
  nLocalization::LocalizedLabel* message = nullptr;
  eng::Object* closeButton = nullptr;
};

// Builds the backdrop and the card of `height` canvas units under the panel's group, and the
// panel's show and hide tweens. The message fills the card between the title and the bottom
// `buttonArea` units, where the buttons go. The close button answers `onClose`.
PopupCard BuildPopupCard(lib::tarn::UI::BaseUI::PanelUI& panel, float height, float buttonArea,
                         const std::string& titleKey, std::function<void()> onClose);

// The bottom edge of a card of `height`, inside its padding (canvas units from its centre).
float CardBottom(float height);

// A button with a translated label, placed by its centre on the card (canvas units from the
// card's centre).
eng::Object& AddCardButton(eng::Object& window, const char* name, const std::string& labelKey, ButtonLook look,
                           eng::Vec2 position, eng::Vec2 size, std::function<void()> onClick);

// The canvas the pop-ups go on (made once; later calls answer it).
eng::Object& PopupCanvas();

// Keeps the card's title on one line clear of the close button: a long translation shrinks to
// fit instead of wrapping into what lies below.
void KeepTitleOnOneLine(const PopupCard& card);

}  // namespace nUI::nPopupLayout
