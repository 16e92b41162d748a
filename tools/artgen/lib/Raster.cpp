/*
 * A float canvas with its drawing, filtering and export. Pixels are stored with colour already
 * multiplied by alpha, so averaging them in blurs, shrinking and sampling gives transparent pixels
 * no say in the colour. Callers deal in plain colour: Blend and Set multiply on the way in, Get
 * and Sample divide on the way out. Blurred, Shrunk, Cropped and Silhouette return new canvases
 * and leave the source alone, while saving goes through ToRgba8.
 */
#include "tools/artgen/lib/Raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/present/Capture.h"

namespace artgen {

// Moves each channel away from or towards the brightness: k = 0 gives grey, 1 no change, more than
// 1 stronger colour. Only negative results are cut, so a channel may end above 1.
Col Saturate(Col c, float k) {
  const float l = c.Luma();
  return {std::max(0.0f, l + (c.r - l) * k), std::max(0.0f, l + (c.g - l) * k), std::max(0.0f, l + (c.b - l) * k),
          c.a};
}

// The margin of 2 pixels leaves room for soft edges. The far bounds can reach w_ and h_, one past
// the last pixel, and a shape wholly off the canvas gives a box with no pixels in it.
Box Raster::Around(Vec2 centre, float radiusX, float radiusY) const {
  return {std::max(0, int(std::floor(centre.x - radiusX - 2))), std::max(0, int(std::floor(centre.y - radiusY - 2))),
          std::min(w_, int(std::ceil(centre.x + radiusX + 2))), std::min(h_, int(std::ceil(centre.y + radiusY + 2)))};
}

Col Raster::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
  const P& p = px_[size_t(y) * w_ + x];
  // Dividing by an alpha this small would blow up rounding errors, so the pixel counts as empty.
  if (p.a <= 1e-6f) return {0, 0, 0, 0};
  return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

Col Raster::Sample(float x, float y) const {
  // Pixel centres lie at halves, so x = 0.5 reads column 0 exactly.
  x -= 0.5f;
  y -= 0.5f;
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const float fx = x - float(x0), fy = y - float(y0);
  float acc[4] = {0, 0, 0, 0};
  const int xs[2] = {x0, x0 + 1}, ys[2] = {y0, y0 + 1};
  const float wx[2] = {1 - fx, fx}, wy[2] = {1 - fy, fy};
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      const int sx = std::clamp(xs[i], 0, w_ - 1), sy = std::clamp(ys[j], 0, h_ - 1);
      const bool inside = xs[i] >= 0 && ys[j] >= 0 && xs[i] < w_ && ys[j] < h_;
      // Neighbours off the canvas add nothing and the weights are not rescaled, so at x = 0 the
      // alpha is halved while the colour, divided by that alpha, stays the same.
      if (!inside) continue;
      const P& p = px_[size_t(sy) * w_ + sx];
      const float k = wx[i] * wy[j];
      acc[0] += p.r * k;
      acc[1] += p.g * k;
      acc[2] += p.b * k;
      acc[3] += p.a * k;
    }
  if (acc[3] <= 1e-6f) return {};
  return {acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3]};
}

void Raster::Blend(int x, int y, Col c, float cover) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  // Normal "over" blending: an opaque colour at cover 0.25 replaces a quarter of the pixel and
  // keeps 0.75 of it, and a pixel that was opaque stays so. Only the amount is clamped, not the
  // colour.
  const float a = Clamp01(c.a * cover);
  if (a <= 0) return;
  P& p = px_[size_t(y) * w_ + x];
  const float keep = 1 - a;
  p.r = c.r * a + p.r * keep;
  p.g = c.g * a + p.g * keep;
  p.b = c.b * a + p.b * keep;
  p.a = a + p.a * keep;
}

void Raster::AddLight(int x, int y, Col c, float cover) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  // Unlike in Blend the amount has no upper limit and the pixel's alpha is not changed, so colours
  // may pass 1 here; ToRgba8 clamps them at the end.
  const float a = c.a * cover;
  if (a <= 0) return;
  P& p = px_[size_t(y) * w_ + x];
  // Light adds to what is there; where the canvas is transparent it stays as much as it is.
  p.r += c.r * a * p.a;
  p.g += c.g * a * p.a;
  p.b += c.b * a * p.a;
}

void Raster::Set(int x, int y, Col c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  // Replaces the pixel, alpha included, instead of blending with it.
  px_[size_t(y) * w_ + x] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

void Raster::DrawOver(const Raster& source, int dx, int dy, float opacity) {
  for (int y = 0; y < source.h_; ++y)
    for (int x = 0; x < source.w_; ++x) {
      const Col c = source.Get(x, y);
      if (c.a > 0) Blend(x + dx, y + dy, c, opacity);
    }
}

void Raster::DrawScaled(const Raster& source, float x, float y, float scale, float opacity) {
  const Raster* src = &source;
  Raster shrunk;
  float s = scale;
  // Sample reads only 2 × 2 pixels, so at less than half size it would skip some of the source.
  // Whole-number averaging goes first and sampling does the rest: scale 0.3 gives factor 3 and
  // leaves s = 0.9. The scale must be above 0.
  if (scale < 0.5f) {
    const int factor = std::max(1, int(std::floor(1 / scale)));
    shrunk = source.Shrunk(factor);
    src = &shrunk;
    s = scale * float(factor);
  }
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const int x1 = int(std::ceil(x + float(source.w_) * scale)), y1 = int(std::ceil(y + float(source.h_) * scale));
  for (int py = std::max(0, y0); py < std::min(h_, y1); ++py)
    for (int px = std::max(0, x0); px < std::min(w_, x1); ++px) {
      // Takes the centre of the target pixel back into the pixels of src, which may be the shrunk
      // copy; hence s and not scale.
      const Col c = src->Sample((px + 0.5f - x) / s, (py + 0.5f - y) / s);
      if (c.a > 0) Blend(px, py, c, opacity);
    }
}

namespace {
// One horizontal then vertical running-mean pass of premultiplied pixels.
template <class Px>
void BoxPass(std::vector<Px>& px, int w, int h, int radius) {
  // acc holds the sum of the 2 * radius + 1 pixels around i. Each step adds the one entering and
  // subtracts the one leaving, so the cost does not grow with the radius. Past the ends the border
  // pixel repeats, which keeps opaque edges opaque.
  if (radius <= 0) return;
  std::vector<Px> tmp(px.size());
  const float norm = 1.0f / float(2 * radius + 1);
  for (int pass = 0; pass < 2; ++pass) {
    const bool horizontal = pass == 0;
    const int lines = horizontal ? h : w, length = horizontal ? w : h;
    for (int line = 0; line < lines; ++line) {
      auto at = [&](int i) -> const Px& {
        i = std::clamp(i, 0, length - 1);
        return horizontal ? px[size_t(line) * w + i] : px[size_t(i) * w + line];
      };
      float acc[4] = {0, 0, 0, 0};
      for (int i = -radius; i <= radius; ++i) {
        const Px& p = at(i);
        acc[0] += p.r, acc[1] += p.g, acc[2] += p.b, acc[3] += p.a;
      }
      for (int i = 0; i < length; ++i) {
        Px& out = horizontal ? tmp[size_t(line) * w + i] : tmp[size_t(i) * w + line];
        out = {acc[0] * norm, acc[1] * norm, acc[2] * norm, acc[3] * norm};
        const Px& add = at(i + radius + 1);
        const Px& sub = at(i - radius);
        acc[0] += add.r - sub.r, acc[1] += add.g - sub.g, acc[2] += add.b - sub.b, acc[3] += add.a - sub.a;
      }
    }
    // Sums are read from px and results go to tmp, since writing in place would spoil values still
    // to be subtracted. The swap feeds the horizontal result to the vertical pass and leaves the
    // final one in px.
    px.swap(tmp);
  }
}
}  // namespace

Raster Raster::Blurred(float radius) const {
  Raster out = *this;
  // Three box blurs in a row come close to a Gaussian. A radius of 10 gives boxes of radius 6;
  // below about 0.87 it rounds to 0 and the copy comes back unblurred.
  const int r = std::max(0, int(std::round(radius / 1.73f)));
  for (int i = 0; i < 3; ++i) BoxPass(out.px_, w_, h_, r);
  return out;
}

Raster Raster::Shrunk(int factor) const {
  factor = std::max(1, factor);
  // Sizes round down: width 10 at factor 3 gives 3 columns, made from pixels 0 to 8. A side
  // shorter than the factor still gives one pixel, with the last source pixel repeated to fill the
  // block.
  Raster out(std::max(1, w_ / factor), std::max(1, h_ / factor));
  const float norm = 1.0f / float(factor * factor);
  for (int y = 0; y < out.h_; ++y)
    for (int x = 0; x < out.w_; ++x) {
      P acc;
      for (int j = 0; j < factor; ++j)
        for (int i = 0; i < factor; ++i) {
          const P& p = px_[size_t(std::min(h_ - 1, y * factor + j)) * w_ + std::min(w_ - 1, x * factor + i)];
          acc.r += p.r, acc.g += p.g, acc.b += p.b, acc.a += p.a;
        }
      out.px_[size_t(y) * out.w_ + x] = {acc.r * norm, acc.g * norm, acc.b * norm, acc.a * norm};
    }
  return out;
}

// The rectangle may reach past the canvas on any side; what lies outside stays transparent.
Raster Raster::Cropped(int x, int y, int width, int height) const {
  Raster out(width, height);
  for (int j = 0; j < out.h_; ++j)
    for (int i = 0; i < out.w_; ++i)
      if (x + i >= 0 && y + j >= 0 && x + i < w_ && y + j < h_) out.px_[size_t(j) * out.w_ + i] = px_[size_t(y + j) * w_ + x + i];
  return out;
}

Raster Raster::Silhouette(Col color, float opacity) const {
  Raster out(w_, h_);
  for (size_t i = 0; i < px_.size(); ++i) {
    // Only the shape is taken from the source: its alpha, scaled by both opacities, carries the
    // new colour.
    const float a = Clamp01(px_[i].a * opacity * color.a);
    out.px_[i] = {color.r * a, color.g * a, color.b * a, a};
  }
  return out;
}

namespace {
// A 4 × 4 ordered pattern of offsets in (-0.5, 0.5): hides the 8-bit steps of slow gradients
// and, being regular, costs the PNG far less than random noise would.
float DitherAt(int x, int y) {
  // Entries 0 to 15 map to -0.469 to 0.469, less than half a level, so a value that is exactly a
  // whole level is not changed. The mask & 3 repeats the table every 4 pixels.
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (float(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f - 0.5f;
}
}  // namespace

std::vector<uint8_t> Raster::ToRgba8(int levelStep) const {
  std::vector<uint8_t> out(size_t(w_) * h_ * 4);
  const float step = float(std::max(1, levelStep));
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      // Dithering is for full 8-bit output only; with coarser levels each value just snaps to the
      // nearest one.
      const float dither = levelStep > 1 ? 0.0f : DitherAt(x, y);
      const Col c = Get(x, y);
      auto byte = [&](float v, bool withDither) {
        // Rounds to a multiple of step: with step 4, 127.5 becomes 128, and 255 becomes 256, which
        // the clamp below returns to 255, so full white and full opacity survive.
        const float level = std::floor((v * 255.0f + (withDither ? dither : 0.0f)) / step + 0.5f) * step;
        return uint8_t(std::clamp(level, 0.0f, 255.0f));
      };
      uint8_t* p = &out[(size_t(y) * w_ + x) * 4];
      p[3] = byte(c.a, false);
      // Alpha is written first because it decides about the colour: pixels that round to fully
      // transparent get no dither.
      const bool visible = p[3] > 0;
      p[0] = byte(c.r, visible);
      p[1] = byte(c.g, visible);
      p[2] = byte(c.b, visible);
    }
  return out;
}

bool Raster::SavePng(const std::filesystem::path& file, int levelStep) const {
  std::vector<uint8_t> rgba = ToRgba8(levelStep);
  bool opaque = true;
  // Judged on the rounded bytes, so an alpha of 0.999 still counts as opaque at step 1. One pixel
  // below 255 is enough to keep the alpha channel.
  for (size_t i = 3; i < rgba.size() && opaque; i += 4) opaque = rgba[i] == 255;
  if (!opaque) {
    eng::Image image;
    image.width = w_;
    image.height = h_;
    image.rgba = std::move(rgba);
    return image.SavePng(file);
  }
  // Opaque pictures (themes) are stored without alpha: smaller, and quicker to load.
  std::vector<uint8_t> rgb(size_t(w_) * h_ * 3);
  for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) rgb[j] = rgba[i], rgb[j + 1] = rgba[i + 1], rgb[j + 2] = rgba[i + 2];
  // The surface borrows the memory of rgb instead of copying it, so rgb must live until the
  // surface is freed, and freeing it leaves the vector intact.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), w_, h_, 24, w_ * 3, SDL_PIXELFORMAT_RGB24);
  if (!surface) {
    eng::Log::Error(std::string("Could not prepare the picture ") + file.string() + ": " + SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!ok) eng::Log::Error("Could not write " + file.string() + ": " + IMG_GetError());
  return ok;
}

}  // namespace artgen
