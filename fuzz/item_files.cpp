// Item catalogues of every kind and the placement side file of an item picture, read from a
// scratch asset folder. Whatever loads must be usable: records keep an id, and a picture's
// placement is a finite, positive scale with a finite pivot and a border of no negative side.
#include <cmath>

#include "engine/core/Paths.h"
#include "fuzz/FuzzSupport.h"
#include "playerdata/items/BallConfig.h"
#include "playerdata/items/LidConfig.h"
#include "playerdata/items/ThemeConfig.h"
#include "playerdata/items/TubeConfig.h"

namespace {

namespace items = nDataConfig::nItemConfig;

// A 1x1 opaque red PNG: the picture the side file describes.
constexpr unsigned char kPixelPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
    0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff,
    0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

std::filesystem::path& AssetDir() {
  static std::filesystem::path dir;
  return dir;
}

template <class T>
void CheckCatalogue() {
  for (const auto& record : T::ReadRecords("catalogue")) FUZZ_CHECK(record != nullptr);
}

void CheckPlacement() {
  items::ItemPicture::ClearCache();
  const eng::PicturePtr picture = items::ItemPicture("picture").Get();
  FUZZ_CHECK(picture != nullptr);  // a bad side file falls back to the defaults, never loses the picture
  FUZZ_CHECK(std::isfinite(picture->pixelsPerUnit) && picture->pixelsPerUnit > 0);
  FUZZ_CHECK(std::isfinite(picture->pivot.x) && std::isfinite(picture->pivot.y));
  for (float side : {picture->border.left, picture->border.bottom, picture->border.right, picture->border.top})
    FUZZ_CHECK(std::isfinite(side) && side >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  AssetDir() = fuzz::ScratchDir("items");
  eng::Paths::SetAssetDir(AssetDir());
  fuzz::WriteFile(AssetDir() / "picture.png",
                  std::string_view(reinterpret_cast<const char*>(kPixelPng), sizeof(kPixelPng)));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  fuzz::WriteFile(AssetDir() / "catalogue.json", text);
  CheckCatalogue<items::TubeConfig>();
  CheckCatalogue<items::BallConfig>();
  CheckCatalogue<items::LidConfig>();
  CheckCatalogue<items::ThemeConfig>();
  fuzz::WriteFile(AssetDir() / "picture.meta.json", text);
  CheckPlacement();
  return 0;
}
