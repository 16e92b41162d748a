#pragma once
// The painting surface of the art tool: a float RGBA canvas (premultiplied inside) that shapes
// are painted onto one over another, with anti-aliased edges from signed distances, blur for
// glows and shadows, and PNG output with dithering so soft gradients do not band.
//
// Coordinates are pixels, origin at the top-left corner, y down; pixel (x, y) has its centre at
// (x + 0.5, y + 0.5).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/Math.h"

namespace artgen {

using eng::Vec2;

// A colour with straight alpha, channels 0..1 (sRGB).
struct Col {
  float r = 0, g = 0, b = 0, a = 0;
  constexpr Col() = default;
  constexpr Col(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  Col WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  Col Scaled(float k) const { return {r * k, g * k, b * k, a}; }
  float Luma() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

// 0xRRGGBB.
constexpr Col Hex(uint32_t rgb, float alpha = 1) {
  return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f, alpha};
}
inline Col FromColor(eng::Color c) { return {c.r, c.g, c.b, c.a}; }

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Smooth(float edge0, float edge1, float x) {
  const float t = Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}
inline float Mixf(float a, float b, float t) { return a + (b - a) * t; }
inline Col Mix(Col a, Col b, float t) {
  return {Mixf(a.r, b.r, t), Mixf(a.g, b.g, t), Mixf(a.b, b.b, t), Mixf(a.a, b.a, t)};
}
inline Col Add(Col a, Col b, float k = 1) { return {a.r + b.r * k, a.g + b.g * k, a.b + b.b * k, a.a}; }
inline Col Multiply(Col a, Col b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a}; }
// Lighter or darker by mixing towards white or black; keeps alpha.
inline Col Lighten(Col c, float t) { return Mix(c, Col(1, 1, 1, c.a), t); }
inline Col Darken(Col c, float t) { return Mix(c, Col(0, 0, 0, c.a), t); }
// Raises saturation (k > 1) or lowers it (k < 1) around the colour's luma.
Col Saturate(Col c, float k);
// Coverage of a pixel by a shape at this signed distance (pixels, negative inside).
inline float Cover(float distance) { return Clamp01(0.5f - distance); }

struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
};

class Raster {
 public:
  Raster() = default;
  Raster(int width, int height) : w_(std::max(1, width)), h_(std::max(1, height)), px_(size_t(w_) * h_) {}

  int W() const { return w_; }
  int H() const { return h_; }
  Box All() const { return {0, 0, w_, h_}; }
  // A box around a centre and radius, cut to the canvas.
  Box Around(Vec2 centre, float radiusX, float radiusY) const;
  Box Around(Vec2 centre, float radius) const { return Around(centre, radius, radius); }

  Col Get(int x, int y) const;                 // straight alpha; transparent outside
  Col Sample(float x, float y) const;          // bilinear, pixel centres at +0.5
  void Blend(int x, int y, Col c, float cover = 1);  // c over the pixel
  void AddLight(int x, int y, Col c, float cover = 1);  // adds c × alpha (glows), keeps alpha
  void Set(int x, int y, Col c);

  // Paints every pixel of the box: cover(p) gives the coverage 0..1, shade(p) the colour.
  template <class CoverFn, class ShadeFn>
  void Paint(Box box, CoverFn&& cover, ShadeFn&& shade) {
    for (int y = std::max(0, box.y0); y < std::min(h_, box.y1); ++y)
      for (int x = std::max(0, box.x0); x < std::min(w_, box.x1); ++x) {
        const Vec2 p{x + 0.5f, y + 0.5f};
        const float c = cover(p);
        if (c > 0) Blend(x, y, shade(p), c);
      }
  }
  // The same with up to `grid` × `grid` samples per pixel, for patterns with sharp inner edges
  // (facets, glyphs, stripes). shade returns the colour with its own coverage in alpha. A pixel
  // whose first 2 × 2 samples agree keeps those; only edges pay for the full grid.
  template <class ShadeFn>
  void PaintSupersampled(Box box, ShadeFn&& shade, int grid = 4) {
    struct Acc {
      float r = 0, g = 0, b = 0, a = 0;
      void Add(const Col& c) { r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a; }
    };
    for (int y = std::max(0, box.y0); y < std::min(h_, box.y1); ++y)
      for (int x = std::max(0, box.x0); x < std::min(w_, box.x1); ++x) {
        Col quick[4];
        Acc acc;
        for (int i = 0; i < 4; ++i) {
          quick[i] = shade(Vec2{x + 0.25f + 0.5f * float(i % 2), y + 0.25f + 0.5f * float(i / 2)});
          acc.Add(quick[i]);
        }
        float spread = 0;
        for (int i = 1; i < 4; ++i)
          spread = std::max({spread, std::abs(quick[i].r - quick[0].r), std::abs(quick[i].g - quick[0].g),
                             std::abs(quick[i].b - quick[0].b), std::abs(quick[i].a - quick[0].a)});
        float n = 4;
        if (spread > 0.04f && grid > 2) {
          acc = {};
          const float step = 1.0f / float(grid);
          for (int sy = 0; sy < grid; ++sy)
            for (int sx = 0; sx < grid; ++sx) acc.Add(shade(Vec2{x + (sx + 0.5f) * step, y + (sy + 0.5f) * step}));
          n = float(grid * grid);
        }
        if (acc.a <= 0) continue;
        Blend(x, y, Col(acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, acc.a / n), 1);
      }
  }

  // Another canvas over this one at an offset, optionally faded.
  void DrawOver(const Raster& source, int dx, int dy, float opacity = 1);
  // Another canvas scaled (bilinear, box-filtered when shrinking) with its top-left at (x, y).
  void DrawScaled(const Raster& source, float x, float y, float scale, float opacity = 1);
  // Multiplies every pixel's alpha by mask(p) (0..1).
  template <class MaskFn>
  void MaskAlpha(MaskFn&& mask) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        const float m = Clamp01(mask(Vec2{x + 0.5f, y + 0.5f}));
        float* p = &px_[size_t(y) * w_ + x].r;
        for (int c = 0; c < 4; ++c) p[c] *= m;
      }
  }

  // A soft copy (three box passes approximate a Gaussian of this radius).
  Raster Blurred(float radius) const;
  // A copy shrunk by an integer factor (each output pixel the mean of factor × factor).
  Raster Shrunk(int factor) const;
  // A region copied out.
  Raster Cropped(int x, int y, int width, int height) const;
  // Every pixel's colour replaced by `color`, its alpha scaled by `opacity` (shadows, glows).
  Raster Silhouette(Col color, float opacity = 1) const;

  // 8-bit RGBA, straight alpha, dithered by half a step; or, with `levelStep` above 1, without
  // dither and every channel rounded to a multiple of it (small pictures with few flat tones,
  // whose files shrink a lot that way).
  std::vector<uint8_t> ToRgba8(int levelStep = 1) const;
  bool SavePng(const std::filesystem::path& file, int levelStep = 1) const;

 private:
  struct P {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied
  };
  int w_ = 1, h_ = 1;
  std::vector<P> px_ = std::vector<P>(1);
};

}  // namespace artgen
