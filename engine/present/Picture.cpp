/*
 * Wraps a whole texture as a shared picture; loading by path goes through the same function, so a
 * failed load and a null texture both come out as nullptr.
 */
#include "engine/present/Picture.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

PicturePtr Picture::FromTexture(TexturePtr texture, float pixelsPerUnit, Vec2 pivot, SliceBorder border) {
  if (!texture) return nullptr;
  auto picture = std::make_shared<Picture>();
  // Measured here because the move on the next line leaves `texture` null.
  picture->source = {0, 0, float(texture->Width()), float(texture->Height())};
  picture->texture = std::move(texture);
  if (pixelsPerUnit <= 0) {
    Log::Warning("Picture \"" + picture->texture->Name() + "\" needs positive pixels per unit; using 100");
    pixelsPerUnit = 100;
  }
  picture->pixelsPerUnit = pixelsPerUnit;
  picture->pivot = pivot;
  picture->border = border;
  return picture;
}

PicturePtr Picture::Load(std::string_view resourcePath, float pixelsPerUnit, Vec2 pivot, SliceBorder border) {
  return FromTexture(Texture::Load(resourcePath), pixelsPerUnit, pivot, border);
}

}  // namespace eng
