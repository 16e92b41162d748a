#pragma once
// Pictures made by code: discs, rings, panels, backgrounds and particle dots without any
// binary files; a program draws its own pictures on the PixelCanvas the same way. Shapes are drawn with signed distances and a one-pixel soft edge, so every
// edge is anti-aliased.
//
// For crisp results build a picture at (or a little above) the pixel size it is shown at and
// give it the matching pixels per unit: PixelsPerUnitOnScreen() tells how many screen pixels a
// world unit covers under a camera. Linear filtering then only smooths, never blurs.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/present/Picture.h"
#include "engine/present/RenderContext.h"

namespace eng {

class Camera;

// A float RGBA canvas that shapes are painted onto, one over another. Coordinates are pixels,
// origin at the top-left corner, y down; pixel (x, y) has its centre at (x + 0.5, y + 0.5).
class PixelCanvas {
 public:
  PixelCanvas(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Straight-alpha colour of a pixel (transparent outside the canvas).
  Color Get(int x, int y) const;
  // Paints `color` over the pixel with the given coverage (0..1).
  void Blend(int x, int y, Color color, float coverage = 1);

  // Paints over every pixel where the shape is: `distance` is a signed distance in pixels
  // (negative inside) and `color` the colour at a point; edges get their coverage from it.
  void PaintShape(const std::function<float(Vec2)>& distance, const std::function<Color(Vec2)>& color);
  void FillCircle(Vec2 centre, float radius, Color color);
  void FillRing(Vec2 centre, float outerRadius, float innerRadius, Color color);
  void FillRoundedRect(ScreenRect rect, float radius, Color color);
  // An outline of the given width running inside the rounded rectangle's edge.
  void StrokeRoundedRect(ScreenRect rect, float radius, float width, Color color);
  void FillVerticalGradient(ScreenRect rect, Color top, Color bottom);

  // 8-bit straight alpha; fully transparent pixels take their neighbours' colour so that
  // filtering at the edges blends towards the shape's own colour.
  TexturePtr ToTexture(std::string name = {}) const;
  PicturePtr ToPicture(float pixelsPerUnit, Vec2 pivot = {0.5f, 0.5f}, SliceBorder border = {},
                       std::string name = {}) const;

 private:
  int width_;
  int height_;
  std::vector<float> premultiplied_;  // r, g, b, a per pixel, colour multiplied by alpha
};

// Signed distances in pixels, negative inside.
float CircleDistance(Vec2 p, Vec2 centre, float radius);
float RoundedRectDistance(Vec2 p, ScreenRect rect, float radius);

class PictureMaker {
 public:
  // Screen pixels per world unit under a camera (the pixels per unit that shows a picture 1:1).
  static float PixelsPerUnitOnScreen(const Camera& camera);
  // Pixels needed to show `worldSize` units at `pixelsPerUnit`, at least 1.
  static int PixelsFor(float worldSize, float pixelsPerUnit);

  // A flat, anti-aliased disc.
  static PicturePtr Circle(int diameter, Color color, float pixelsPerUnit);
  // A ring of the given thickness (pixels).
  static PicturePtr Ring(int diameter, float thickness, Color color, float pixelsPerUnit);
  // A soft round dot fading smoothly to nothing at its edge (particles, glows).
  static PicturePtr SoftDot(int diameter, Color color, float pixelsPerUnit);
  // A rounded rectangle with an optional outline; its nine-slice border covers the corners,
  // so Sliced drawing stretches it to any size with round corners intact.
  static PicturePtr RoundedRect(int width, int height, float radius, Color fill, float pixelsPerUnit,
                                Color outline = Color::Clear(), float outlineWidth = 0);
  // A vertical gradient from top to bottom.
  static PicturePtr Gradient(int width, int height, Color top, Color bottom, float pixelsPerUnit);
};

}  // namespace eng
