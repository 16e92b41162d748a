/*
 * Reads drawn pixels back into RGBA images, and compares, saves and loads such images. Screen
 * captures read what the display's renderer holds, drawing a frame first where needed, while a
 * camera capture draws into a temporary texture of its own size. Failed reads give an empty image,
 * which SavePng then refuses, so an error travels from reading to saving without exceptions.
 */
#include "engine/present/Capture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/present/Camera.h"
#include "engine/present/Display.h"
#include "engine/present/PngFile.h"
#include "engine/present/Renderer.h"

namespace eng {

namespace {
Image ReadTarget(SDL_Renderer* renderer, int width, int height) {
  Image image;
  if (!renderer || width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  image.rgba.resize(size_t(width) * height * 4);
  // Reads whichever target is current on the renderer, so callers set it first. RGBA32 means bytes
  // in the order R, G, B, A on any machine, which At() relies on; rows are packed with no padding.
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), width * 4) != 0) {
    Log::Error(std::string("Could not read the drawn pixels: ") + SDL_GetError());
    return {};
  }
  return image;
}

// Blending over a transparent clear leaves colours multiplied by their alpha; divide it out.
void Unpremultiply(Image& image) {
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    const int a = image.rgba[i + 3];
    // Alpha 0 would divide by zero, and 255 leaves the colour as it is.
    if (a == 0 || a == 255) continue;
    // Adding a / 2 rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 = 128. The
    // cap stops a colour above its alpha from wrapping round in a byte.
    for (int c = 0; c < 3; ++c) image.rgba[i + c] = uint8_t(std::min(255, (image.rgba[i + c] * 255 + a / 2) / a));
  }
}
}  // namespace

Pixel Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Counts a pixel once however many channels differ, and a difference equal to the tolerance still
// passes. Images of different sizes count as wholly different: the larger pixel count is returned.
size_t Image::PixelsDifferentFrom(const Image& other, int tolerance) const {
  const size_t pixels = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
  if (width != other.width || height != other.height || rgba.size() != other.rgba.size())
    return std::max(pixels, size_t(std::max(other.width, 0)) * size_t(std::max(other.height, 0)));
  size_t different = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    for (int c = 0; c < 4; ++c)
      if (std::abs(int(rgba[i + c]) - int(other.rgba[i + c])) > tolerance) {
        ++different;
        break;
      }
  return different;
}

bool Image::SavePng(const std::filesystem::path& file) const {
  if (Empty() || rgba.size() != size_t(width) * height * 4) {
    Log::Error("Nothing to save as " + file.string());
    return false;
  }
  std::error_code ec;
  // A bare file name has no folder to create, and ec then stays clear.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    Log::Error("Could not create the folder of " + file.string() + ": " + ec.message());
    return false;
  }
  // The surface borrows the pixels rather than copying them, so rgba must stay untouched until it
  // is freed; freeing it leaves rgba alone.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Error(std::string("Could not prepare the picture: ") + SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!ok) Log::Error("Could not write " + file.string() + ": " + IMG_GetError());
  return ok;
}

std::optional<Image> Image::LoadPng(const std::filesystem::path& file) {
  RgbaPixels pixels = ReadPngFile(file);
  if (!pixels) {
    Log::Error("Could not read " + file.string() + ": " + pixels.error);
    return std::nullopt;
  }
  return Image{pixels.width, pixels.height, std::move(pixels.rgba)};
}

Image Capture::ReadScreen() {
  if (!Display::IsOpen()) return {};
  if (Display::IsHeadless()) {
    // SDL batches draw calls; flushing carries out the queued ones so the pixels are up to date.
    SDL_RenderFlush(Display::Renderer());
  } else if (!Renderer::LastStats().drawn) {
    // A window's back buffer holds nothing defined until a frame is drawn into it.
    Renderer::RedrawScreen();
    Renderer::RenderFrame();
  }
  return ReadTarget(Display::Renderer(), Display::Width(), Display::Height());
}

Image Capture::RenderScreen() {
  if (!Display::IsOpen()) return {};
  Renderer::RenderFrame();
  return ReadScreen();
}

Image Capture::RenderScreenUncached() {
  if (!Display::IsOpen()) return {};
  // The earlier setting is put back afterwards, so a caller that had caching off keeps it off.
  const bool caching = Renderer::Caching();
  Renderer::SetCaching(false);
  Renderer::RenderFrame();
  Renderer::SetCaching(caching);
  return ReadScreen();
}

Image Capture::RenderCamera(const Camera& camera, int width, int height, std::optional<Color> clear,
                            bool withOverlay) {
  SDL_Renderer* renderer = Display::Renderer();
  if (!renderer || width <= 0 || height <= 0) {
    Log::Error("Camera capture needs an open display and a positive size");
    return {};
  }
  SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!target) {
    Log::Error(std::string("Could not create the capture target: ") + SDL_GetError());
    return {};
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  SDL_SetRenderTarget(renderer, target);
  // The camera takes its aspect and scale from Display's target size, so the override must be set
  // before the view is drawn, or the picture would be laid out for the window.
  Display::SetTargetSizeOverride(width, height);
  const Color background = clear.value_or(camera.BackgroundColor());
  Renderer::RenderView(&camera, withOverlay, background);
  // Read before the previous target is restored, because the read takes the current one.
  Image image = ReadTarget(renderer, width, height);
  Display::ClearTargetSizeOverride();
  SDL_SetRenderTarget(renderer, previous);
  SDL_DestroyTexture(target);
  // Done only for a see-through background.
  if (background.a < 1) Unpremultiply(image);
  return image;
}

// Call it before the frame is presented, as a window's back buffer is undefined afterwards.
bool Capture::SaveScreen(const std::filesystem::path& file) { return ReadScreen().SavePng(file); }

}  // namespace eng
