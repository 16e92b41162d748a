#pragma once
// The loading screen's look, built by code on a canvas of the game's 1080 x 1920 reference
// that keeps the whole reference area on screen in any window shape: the default theme's
// background covering the window, a logo of a tube holding balls (the default skins' own
// pictures, or plain shapes when they are missing), the game's title and a rounded bar. The
// title is the screen's only text: every new character costs download bytes in each font face.
#include "engine/core/Object.h"

namespace eng {
class CanvasGroup;
class UIImage;
}  // namespace eng

namespace nLoading {

struct LoadingScreenParts {
  eng::CanvasGroup* group = nullptr;  // the whole screen
  eng::UIImage* fill = nullptr;       // the bar's fill (horizontal, from the left)
};

// Draws above the game's screens and below its dialog and toast.
inline constexpr int kLoadingScreenSortOrder = 800;

LoadingScreenParts BuildLoadingScreenArt(eng::Object& root);

// Keeps its element covering its parent's rectangle with the picture's shape, centred (the
// part that does not fit is cut off, never stretched).
class CoverParent : public eng::Component {
 public:
  eng::UIImage* image = nullptr;
  void LateUpdate() override { Fit(); }
  void Fit();
};

}  // namespace nLoading
