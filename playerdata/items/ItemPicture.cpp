/*
 * Turns a resource path into a picture on demand and remembers the outcome, good or bad, until
 * ClearCache. Get answers first with a picture supplied ready-made, then from the cache shared by
 * all item pictures, and only then loads the texture and its optional placement file. Both kinds
 * of trouble are logged, but a texture that fails gives a null picture while bad placement data
 * only falls back to the default placement.
 */
#include "playerdata/items/ItemPicture.h"

#include <cfloat>
#include <unordered_map>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace nDataConfig::nItemConfig {
namespace {

struct Placement {
  float pixelsPerUnit = 100;
  eng::Vec2 pivot{0.5f, 0.5f};
  eng::SliceBorder border;
};

// An optional member of exactly `count` numbers of at least `min`.
bool ReadNumbers(const eng::JsonReader& in, const char* key, float* out, size_t count, float min) {
  const eng::JsonReader field = in.Field(key);
  // An absent member leaves out as the caller filled it, so the caller's defaults stand.
  if (!field.Present()) return true;
  const auto size = field.ExpectArray();
  if (!size) return false;
  if (*size != count) {
    field.Fail("expected " + std::to_string(count) + " numbers, got " + std::to_string(*size));
    return false;
  }
  // A bad number part of the way through leaves the earlier ones already written to out;
  // ReadPlacement copes by dropping the whole set.
  for (size_t i = 0; i < count; ++i) {
    const auto number = field.Item(i).Float(min);
    if (!number) return false;
    out[i] = *number;
  }
  return true;
}

bool ReadPixelsPerUnit(const eng::JsonReader& in, float& out) {
  const eng::JsonReader field = in.Field("pixelsPerUnit");
  if (!field.Present()) return true;
  const auto number = field.Float();
  if (number && *number <= 0) field.Fail("expected a number above 0");
  if (!number || *number <= 0) return false;
  out = *number;
  return true;
}

// The side file's placement; a missing side file is normal, a broken one is logged and ignored.
Placement ReadPlacement(const std::string& path) {
  Placement placement;
  const std::string metaPath = path + ".meta";
  if (!eng::Resources::Exists(metaPath)) return placement;
  const auto json = eng::Resources::LoadJson(metaPath);
  if (!json) {
    eng::Log::Warning("Picture placement " + metaPath + " could not be read: using the defaults");
    return placement;
  }
  const eng::JsonReader in(*json);
  // Values are gathered in a second Placement so that a bad one yields the untouched defaults and
  // not a mixture: a good pivot beside a bad border still gives the centred pivot.
  Placement read;
  float pivot[2] = {read.pivot.x, read.pivot.y};
  float border[4] = {0, 0, 0, 0};
  // The chain stops at the first failure, which is then the one logged. A pivot number may be
  // negative, while border widths start at 0.
  const bool ok = in.ExpectObject() && ReadPixelsPerUnit(in, read.pixelsPerUnit) &&
                  ReadNumbers(in, "pivot", pivot, 2, -FLT_MAX) && ReadNumbers(in, "border", border, 4, 0);
  if (!ok) {
    eng::Log::Warning("Picture placement " + metaPath + " has a bad value (" + in.Error() + "): using the defaults");
    return placement;
  }
  read.pivot = {pivot[0], pivot[1]};
  read.border = {border[0], border[1], border[2], border[3]};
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
  // This comes before the path is used because the name given to Loaded need not be a resource
  // path and must not be looked up or loaded as one.
  if (loaded_) return loaded_;
  if (path_.empty()) return nullptr;
  auto& cache = Cache();
  if (auto it = cache.find(path_); it != cache.end()) return it->second;
  return cache.emplace(path_, LoadPicture(path_)).first->second;
}

// Failed paths are forgotten too, so the next Get tries them again; a picture held in loaded_ is
// not affected.
void ItemPicture::ClearCache() { Cache().clear(); }

}  // namespace nDataConfig::nItemConfig
