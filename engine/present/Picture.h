#pragma once
// A region of a texture with the facts needed to place it in the world: how many of its pixels
// make one world unit, its nine-slice border and its pivot.
#include <memory>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/present/Texture.h"

namespace eng {

// Nine-slice border in source pixels. Sliced drawing keeps these edges at their own size and
// stretches only the middle.
struct SliceBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
  constexpr bool operator==(const SliceBorder&) const = default;
};

struct Picture;
using PicturePtr = std::shared_ptr<const Picture>;

struct Picture {
  TexturePtr texture;
  // Source rectangle in texture pixels; x, y is its top-left corner.
  Rect source;
  float pixelsPerUnit = 100;
  SliceBorder border;
  // Pivot as a fraction of the picture: (0,0) bottom-left, (0.5,0.5) centre, (1,1) top-right.
  Vec2 pivot{0.5f, 0.5f};

  // Size in world units at scale 1.
  Vec2 WorldSize() const { return {source.w / pixelsPerUnit, source.h / pixelsPerUnit}; }

  // The whole texture as a picture; nullptr when the texture is null.
  static PicturePtr FromTexture(TexturePtr texture, float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f},
                                SliceBorder border = {});
  // A PNG by resource path (see Texture::Load) as a whole picture; nullptr when it fails.
  static PicturePtr Load(std::string_view resourcePath, float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f},
                         SliceBorder border = {});
};

}  // namespace eng
