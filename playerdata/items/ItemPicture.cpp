#include "playerdata/items/ItemPicture.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace nDataConfig::nItemConfig {
namespace {

struct Placement {
  float pixelsPerUnit = 100;
  eng::Vec2 pivot{0.5f, 0.5f};
  eng::SliceBorder border;
};

bool ReadNumber(const nlohmann::json& json, float& out) {
  if (!json.is_number()) return false;
  out = json.get<float>();
  return true;
}

// The side file's placement; a missing side file is normal, a broken one is logged and ignored.
Placement ReadPlacement(const std::string& path) {
  Placement placement;
  const std::string metaPath = path + ".meta";
  if (!eng::Resources::Exists(metaPath)) return placement;
  const auto json = eng::Resources::LoadJson(metaPath);
  if (!json || !json->is_object()) {
    eng::Log::Warning("Picture placement " + metaPath + " is not a JSON object: using the defaults");
    return placement;
  }
  Placement read;
  bool ok = true;
  if (auto it = json->find("pixelsPerUnit"); it != json->end())
    ok = ReadNumber(*it, read.pixelsPerUnit) && read.pixelsPerUnit > 0;
  if (auto it = json->find("pivot"); ok && it != json->end())
    ok = it->is_array() && it->size() == 2 && ReadNumber((*it)[0], read.pivot.x) && ReadNumber((*it)[1], read.pivot.y);
  if (auto it = json->find("border"); ok && it != json->end())
    ok = it->is_array() && it->size() == 4 && ReadNumber((*it)[0], read.border.left) &&
         ReadNumber((*it)[1], read.border.bottom) && ReadNumber((*it)[2], read.border.right) &&
         ReadNumber((*it)[3], read.border.top) && read.border.left >= 0 && read.border.bottom >= 0 &&
         read.border.right >= 0 && read.border.top >= 0;
  if (!ok) {
    eng::Log::Warning("Picture placement " + metaPath + " has a bad value: using the defaults");
    return placement;
  }
  return read;
}

eng::PicturePtr LoadPicture(const std::string& path) {
  auto texture = eng::Texture::Load(path);
  if (!texture) {
    eng::Log::Error("Item picture \"" + path + "\" could not be loaded");
    return nullptr;
  }
  const Placement placement = ReadPlacement(path);
  return eng::Picture::FromTexture(std::move(texture), placement.pixelsPerUnit, placement.pivot, placement.border);
}

// Loaded pictures by path; a failed path keeps nullptr so it is tried (and logged) only once.
std::unordered_map<std::string, eng::PicturePtr>& Cache() {
  static std::unordered_map<std::string, eng::PicturePtr> cache;
  return cache;
}

}  // namespace

eng::PicturePtr ItemPicture::Get() const {
  if (path_.empty()) return nullptr;
  auto& cache = Cache();
  if (auto it = cache.find(path_); it != cache.end()) return it->second;
  return cache.emplace(path_, LoadPicture(path_)).first->second;
}

void ItemPicture::ClearCache() { Cache().clear(); }

}  // namespace nDataConfig::nItemConfig
