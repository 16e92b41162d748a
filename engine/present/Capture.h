#pragma once
// Pictures of what is drawn: read the screen back, render a camera's view off-screen, and
// save or load PNG files. Both backends capture the same way, so tests compare pictures.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Camera;

struct Pixel {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Pixel&) const = default;
};

// 8-bit RGBA pixels, row by row from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  bool Empty() const { return width <= 0 || height <= 0; }
  // Outside the image: transparent black.
  Pixel At(int x, int y) const;
  // Pixels of `other` that differ from this image's by more than `tolerance` in any channel;
  // every pixel when the sizes differ.
  size_t PixelsDifferentFrom(const Image& other, int tolerance = 0) const;
  // Writes a PNG, creating missing folders; failures are logged and answered false.
  bool SavePng(const std::filesystem::path& file) const;
  // Reads a PNG file; a missing or damaged file is logged and gives nullopt.
  static std::optional<Image> LoadPng(const std::filesystem::path& file);
};

class Capture {
 public:
  // What has been drawn into the display (after a frame: that frame). Empty while closed.
  static Image ReadScreen();
  // Draws the frame again now (main camera and overlay), then reads it.
  static Image RenderScreen();
  // The same with every drawable drawn, the renderer's cache of unchanged drawables passed by:
  // the picture the cached frames must match.
  static Image RenderScreenUncached();
  // One camera's view rendered off-screen at the given size, then read. `clear` defaults to
  // the camera's background; with a transparent clear the result has straight alpha, ready
  // for a transparent PNG. The overlay layer is left out unless asked for.
  static Image RenderCamera(const Camera& camera, int width, int height, std::optional<Color> clear = std::nullopt,
                            bool withOverlay = false);
  // ReadScreen written as PNG.
  static bool SaveScreen(const std::filesystem::path& file);
};

}  // namespace eng
