#pragma once
// The screens' pictures drawn by code: button faces, cards, trays and booster slot frames in
// grey (the screens tint them), white icons (home, replay, skip, settings, back, close, globe,
// undo, add tube, check, shop, play, sound and mute, vibration on and off, star, privacy
// shield, the ad badge), the gold star, the tutorial's pointing hand and
// the backdrop behind the menus. Each is drawn at the size the 1080-wide screen shows it, so a
// full-size window draws it 1:1 and the download stays small.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/artgen/lib/Raster.h"

namespace artgen {

struct UiPicture {
  std::string name;       // file name under UI/, without ".png"
  Raster raster;
  float border[4] = {0, 0, 0, 0};  // nine-slice border: left, bottom, right, top (0: none)
  Vec2 pivot{0.5f, 0.5f};
};

// Every picture of the set, drawn.
std::vector<UiPicture> DrawUiSet();

// Writes the set under `outputAssets`/UI (PNG, with a placement side file for sliced pictures
// and pivots off centre). Returns the number of pictures that could not be written.
int WriteUiSet(const std::filesystem::path& outputAssets, int& written);

// Sizes shared with the tests of the shipped content.
constexpr int kUiIconSize = 96;
constexpr int kUiButtonWidth = 160, kUiButtonHeight = 184;

}  // namespace artgen
