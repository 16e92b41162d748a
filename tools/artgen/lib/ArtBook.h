#pragma once
// Which picture style every shipped item is drawn in, and the run that draws every picture the
// item catalogues name: ball pictures and covers, tubes, lids, themes and the shop previews,
// each as a PNG with its placement side file (see ItemPicture) under the output asset folder.
#include <filesystem>
#include <optional>
#include <string>

#include "tools/artgen/lib/BallArt.h"
#include "tools/artgen/lib/ThemeArt.h"

namespace artgen {

struct ArtReport {
  int pictures = 0;
  int failures = 0;   // pictures that could not be written
  int unstyled = 0;   // items without a style of their own (drawn in their kind's classic style)
};

// The picture style of a shipped ball or theme item; none for an item without one.
std::optional<BallStyle> ShippedBallStyle(const std::string& itemId);
std::optional<ThemeStyle> ShippedThemeStyle(const std::string& itemId);

// Reads the catalogues from the current asset folder (eng::Paths::AssetDir) and writes the
// pictures under `outputAssets`.
ArtReport DrawAllItems(const std::filesystem::path& outputAssets);

// Placement facts of the pictures, shared with the tests of the shipped content.
constexpr int kBallPixels = 128;
constexpr float kBallWorldSize = 1.1f;
constexpr float kTubePixelsPerUnit = 125;  // 1.2 units (one ball) is a whole 150 pixels
constexpr int kLidWidth = 208, kLidHeight = 48;
constexpr float kLidWorldWidth = 1.05f * 1.47f;
// Full-screen themes at the size the default window (540 x 960) draws them; other window sizes
// get one screen-sized copy (ui/ScreenBackdrop).
constexpr int kThemeWidth = 540, kThemeHeight = 960;
constexpr int kThemeTile = 240;
constexpr int kThemeFrame = 512, kThemeFrameBorder = 120;
constexpr int kPreviewSize = 200, kThemePreviewSize = 256;

}  // namespace artgen
