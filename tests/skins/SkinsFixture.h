#pragma once
// A temporary asset folder and settings store for the skin tests: catalogue files and small
// one-colour pictures are written into it, and the catalogues are loaded from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/present/Capture.h"
#include "engine/present/Texture.h"
#include "playerdata/items/BallConfig.h"
#include "playerdata/items/FirstItems.h"
#include "playerdata/items/LidConfig.h"
#include "playerdata/items/ThemeConfig.h"
#include "playerdata/items/TubeConfig.h"
#include "tests/support/TempFolder.h"

namespace skins_test {

class TempAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root_.Path().empty());
    root_.Folder("assets");
    root_.Folder("store");
    eng::Paths::SetAssetDir(root_ / "assets");
    eng::Settings::Open(root_ / "store");
    ClearCaches();
  }
  void TearDown() override {
    eng::Engine::Reset();
    ClearCaches();
    nDataConfig::nItemConfig::BallConfig::allConfigs.clear();
    nDataConfig::nItemConfig::TubeConfig::allConfigs.clear();
    nDataConfig::nItemConfig::LidConfig::allConfigs.clear();
    nDataConfig::nItemConfig::ThemeConfig::allConfigs.clear();
    nDataConfig::nItemConfig::SetFirstItemSource({});
    eng::Settings::Close();
    eng::Paths::SetAssetDir({});
  }

  static void ClearCaches() {
    nDataConfig::nItemConfig::ItemPicture::ClearCache();
    eng::Texture::ClearCache();
  }

  // Writes a text file under the asset folder (resource path with its extension).
  void WriteAsset(const std::string& relative, const std::string& text) {
    const auto file = root_ / "assets" / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  // A catalogue file: {"records": [records...]} from the records' JSON text.
  void WriteCatalogue(const char* resourcePath, const std::string& recordsJson) {
    WriteAsset(std::string(resourcePath) + ".json", "{\"records\": [" + recordsJson + "]}");
  }
  // A one-colour PNG picture under a resource path.
  void WritePicture(const std::string& resourcePath, eng::Pixel color, int width = 8, int height = 8) {
    eng::Image image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {color.r, color.g, color.b, color.a});
    ASSERT_TRUE(image.SavePng(root_ / "assets" / (resourcePath + ".png")));
  }

  const std::filesystem::path& Root() const { return root_.Path(); }

 private:
  test::TempFolder root_{"tubesort-skins"};
};

// Base fields of a record as JSON text (without the braces), for building test catalogues.
inline std::string BaseFields(const std::string& id, const std::string& unlock = "Free", int level = 0, int price = 0) {
  return "\"itemId\": \"" + id + "\", \"previewImg\": \"p/" + id + "\", \"unlockType\": \"" + unlock +
         "\", \"levelUnlock\": " + std::to_string(level) + ", \"coinPrice\": " + std::to_string(price);
}

}  // namespace skins_test
