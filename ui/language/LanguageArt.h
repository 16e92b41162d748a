#pragma once
// The look of the language pop-up and of the settings' language button, drawn by code in the
// style of the game's dialog card: a light rounded card over a soft shadow, buttons with a solid
// lip, a green tick and a grey close button. Every picture is painted for the canvas scale it
// is shown at and painted again when that scale changes (RepaintLanguageArt).
#include <cstddef>
#include <functional>

#include "engine/core/Object.h"
#include "engine/present/Picture.h"
#include "engine/present/ui/UIText.h"

namespace nLocalization::art {

// Canvas units of the 1080 x 1920 reference.
inline constexpr float kCardWidth = 900;
inline constexpr float kRowWidth = 760;
inline constexpr float kRowHeight = 100;
inline constexpr float kRowGap = 16;
inline constexpr size_t kRowCount = 8;

// The parts of the pop-up the behaviour works with.
struct LanguagePopupParts {
  eng::Object* backdrop = nullptr;
  eng::Object* card = nullptr;
  eng::Object* languages = nullptr;  // the rows' container (rows stack in it from the top)
  eng::Object* tick = nullptr;
  eng::Object* ok = nullptr;
  eng::Object* close = nullptr;
};

// The backdrop, the card with its title, the empty rows' container, the tick and the OK and
// close buttons, with their "show" and "hide" tweens, under `parent`.
LanguagePopupParts BuildLanguagePopupArt(eng::Object& parent, float pixelsPerUnit);
// One row's face and its name text (the text is returned; its colour is left to the pop-up).
eng::UIText& BuildLanguageRowArt(eng::Object& row, float pixelsPerUnit);
// The settings' language button: a wide blue button with a globe and a text (returned).
eng::UIText& BuildLanguageButtonArt(eng::Object& button, float pixelsPerUnit);

// Paints every picture below `root` again for another canvas scale.
void RepaintLanguageArt(eng::Object& root, float pixelsPerUnit);
// The scale of the canvas `object` is drawn on (screen pixels per canvas unit).
float CanvasScaleOf(const eng::Object& object);

}  // namespace nLocalization::art
