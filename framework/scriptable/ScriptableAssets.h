#pragma once
// The scriptable assets of the game, read from JSON data files and kept for the whole run:
//
//   auto& interval = ScriptableAssets::Load<IntVariable>("Scriptable/AdInterval");
//
// An asset file is one object: "type" (optional; when present it must name the class, such as
// "IntVariable"), "description", "tagIndex", and the fields of its kind: for variables "value",
// "defaultValue", "saved", "guid", "saveGuid" ("Auto" or "Manual"), "resetOn" ("SceneLoaded"
// or "ApplicationStarts"), "debugLogEnabled", and for the number variables "isClamped", "min"
// and "max"; for events "debugLogEnabled"; for lists "resetOn". A missing or malformed file is
// a logged error naming the asset, and the asset then has its class defaults: loading never
// fails and never ends the game. The first load of a path enables the asset (a saved variable
// reads its stored value then); later loads of the path answer the same asset.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/JsonRead.h"
#include "framework/scriptable/ScriptableBase.h"

namespace Vantor::Scriptable {

class ScriptableAssets {
 public:
  ScriptableAssets() = delete;

  template <class A>
  static A& Load(std::string_view resourcePath) {
    const Key key{std::string(resourcePath), typeid(A)};
    if (auto it = Assets().find(key); it != Assets().end()) return static_cast<A&>(*it->second);
    auto asset = std::make_unique<A>(AssetName(resourcePath));
    if (!ReadFile(resourcePath, *asset)) asset = std::make_unique<A>(AssetName(resourcePath));
    asset->Init();
    A& ref = *asset;
    Assets().emplace(key, std::move(asset));
    return ref;
  }

  // Tells the assets that a scene was loaded; only a load that replaces the scene (not an
  // additive one) reaches them.
  static void NotifySceneLoaded(bool additive = false);
  // Makes every later replacement of the engine's active scene call NotifySceneLoaded, through
  // a frame-loop hook (the engine drops its hooks when it is reset: call this again then).
  // Answers the hook's id.
  static int FollowEngineSceneLoads();

  // Drops every loaded asset (process reset, tests). References to them must be gone.
  static void ForgetAll();

  // The name of the asset at a resource path: its last part ("Scriptable/Coins" -> "Coins").
  static std::string AssetName(std::string_view resourcePath);

 private:
  using Key = std::pair<std::string, std::type_index>;
  static std::map<Key, std::unique_ptr<ScriptableBase>>& Assets();
  // Reads the file into the asset; false (logged, naming the asset) when it is missing or malformed.
  static bool ReadFile(std::string_view resourcePath, ScriptableBase& asset);
};

}  // namespace Vantor::Scriptable
