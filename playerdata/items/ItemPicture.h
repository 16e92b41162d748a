#pragma once
// A picture named by resource path, as item records hold them. The record keeps only the path;
// the picture itself is loaded the first time somebody asks for it (a PNG under the asset
// folder), so loading a catalogue reads no image and needs no display.
//
// Placement facts that a PNG cannot carry (pixels per world unit, pivot, nine-slice border)
// come from an optional side file next to it: resource path + ".meta", e.g.
//   Skins/Tubes/tube_classic/tube.meta.json  {"pixelsPerUnit": 128, "pivot": [0.5, 0],
//                                            "border": [left, bottom, right, top]}
// Without one the picture has 100 pixels per unit, a centred pivot and no border.
#include <string>

#include "engine/present/Picture.h"

namespace nDataConfig::nItemConfig {

class ItemPicture {
 public:
  ItemPicture() = default;
  explicit ItemPicture(std::string resourcePath) : path_(std::move(resourcePath)) {}
  // A picture already loaded (from outside the content): `name` says where it came from.
  static ItemPicture Loaded(std::string name, eng::PicturePtr picture) {
    ItemPicture held(std::move(name));
    held.loaded_ = std::move(picture);
    return held;
  }

  const std::string& Path() const { return path_; }
  bool Empty() const { return path_.empty(); }

  // The picture, loaded on first use and shared by every holder of the same path. nullptr for
  // an empty path, or when the file is missing or damaged (logged once per path).
  eng::PicturePtr Get() const;

  bool operator==(const ItemPicture&) const = default;

  // Forgets every loaded picture (tests, tools that rewrite the pictures).
  static void ClearCache();

 private:
  std::string path_;
  eng::PicturePtr loaded_;  // set: Get answers it without loading anything
};

}  // namespace nDataConfig::nItemConfig
