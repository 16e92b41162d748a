/*
 * Turns a short text into a coverage mask: SDL_ttf draws it in white, the surface is converted to
 * RGBA32, and the alpha inside the box around the ink is copied out as floats. Coverage then
 * samples that mask in coordinates relative to the box, so a caller need not know the pixel size.
 * FontFile holds one shared path that can be replaced through the returned reference; Render does
 * not read it but takes its font as an argument.
 */
#include "tools/artgen/lib/Glyphs.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace artgen {

std::string& FontFile() {
  static std::string file = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  return file;
}

std::optional<GlyphMask> GlyphMask::Render(const std::string& fontFile, const std::string& text, int pixelSize) {
  // The library is started on first need only; later calls find it running and go straight to the
  // font.
  if (!TTF_WasInit() && TTF_Init() != 0) {
    eng::Log::Error(std::string("Fonts could not be started: ") + TTF_GetError());
    return std::nullopt;
  }
  TTF_Font* font = TTF_OpenFont(fontFile.c_str(), pixelSize);
  if (!font) {
    eng::Log::Error("Font " + fontFile + " could not be opened: " + TTF_GetError());
    return std::nullopt;
  }
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  TTF_CloseFont(font);
  if (!rendered) {
    eng::Log::Error("Text \"" + text + "\" could not be rendered: " + TTF_GetError());
    return std::nullopt;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return std::nullopt;
  SDL_LockSurface(rgba);
  // Rows lie pitch bytes apart, which may be more than w * 4, and in RGBA32 alpha is the fourth
  // byte of a pixel on either byte order.
  auto alphaAt = [&](int x, int y) {
    return static_cast<const uint8_t*>(rgba->pixels)[size_t(y) * rgba->pitch + size_t(x) * 4 + 3];
  };
  // Cut to the ink so the text can be centred by what is drawn, not by the font's line box.
  int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
  // The bounds start inside out, so a text without ink leaves x1 below x0 and no mask is made.
  // Alpha of 8 or less does not widen the box, but such pixels within it are kept.
  for (int y = 0; y < rgba->h; ++y)
    for (int x = 0; x < rgba->w; ++x)
      if (alphaAt(x, y) > 8) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  std::optional<GlyphMask> mask;
  if (x1 >= x0 && y1 >= y0) {
    mask.emplace();
    mask->w_ = x1 - x0 + 1;
    mask->h_ = y1 - y0 + 1;
    mask->alpha_.resize(size_t(mask->w_) * mask->h_);
    for (int y = 0; y < mask->h_; ++y)
      for (int x = 0; x < mask->w_; ++x) mask->alpha_[size_t(y) * mask->w_ + x] = alphaAt(x0 + x, y0 + y) / 255.0f;
  } else {
    eng::Log::Error("Text \"" + text + "\" renders no ink");
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return mask;
}

// Bilinear lookup with pixel centres at halves: for w_ = 4, u = 0.5 gives x = 1.5, midway between
// columns 1 and 2. Neighbours outside the mask count as 0, so ink touching the border fades to
// half at u = 0.
float GlyphMask::Coverage(float u, float v) const {
  if (u < 0 || v < 0 || u > 1 || v > 1 || w_ == 0) return 0;
  const float x = u * float(w_) - 0.5f, y = v * float(h_) - 0.5f;
  const int ix = int(std::floor(x)), iy = int(std::floor(y));
  const float fx = x - float(ix), fy = y - float(iy);
  auto at = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= w_ || py >= h_) return 0.0f;
    return alpha_[size_t(py) * w_ + px];
  };
  const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * fx;
  const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * fx;
  return top + (bottom - top) * fy;
}

}  // namespace artgen
