#include "framework/scriptable/ScriptableAssets.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Vantor::Scriptable {

namespace detail {
std::vector<ScriptableBase*>& SceneFollowers();
}

std::map<ScriptableAssets::Key, std::unique_ptr<ScriptableBase>>& ScriptableAssets::Assets() {
  static std::map<Key, std::unique_ptr<ScriptableBase>> assets;
  return assets;
}

std::string ScriptableAssets::AssetName(std::string_view resourcePath) {
  const size_t slash = resourcePath.find_last_of('/');
  return std::string(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1));
}

bool ScriptableAssets::ReadFile(std::string_view resourcePath, ScriptableBase& asset) {
  const std::string quoted = "\"" + std::string(resourcePath) + "\"";
  const auto json = eng::Resources::LoadJson(resourcePath);  // logs what is wrong with the file
  if (!json) {
    eng::Log::Error("Scriptable asset " + quoted + " could not be read; its defaults are used");
    return false;
  }
  const eng::JsonReader reader(*json);
  asset.ReadAuthored(reader);
  if (reader.Ok()) return true;
  eng::Log::Error("Scriptable asset " + quoted + ": " + reader.Error() + "; its defaults are used");
  return false;
}

void ScriptableAssets::NotifySceneLoaded(bool additive) {
  if (additive) return;
  // A copy: an asset's notification may load another asset, which starts following.
  const std::vector<ScriptableBase*> followers = detail::SceneFollowers();
  for (ScriptableBase* asset : followers) {
    const auto& now = detail::SceneFollowers();
    if (std::find(now.begin(), now.end(), asset) != now.end()) asset->OnSceneLoaded();
  }
}

int ScriptableAssets::FollowEngineSceneLoads() {
  // The world builds the new scene before it lets the old one go, so a replaced scene always
  // has another address than the scene seen in the frame before, and a replacement happens at
  // most once a frame (at its end): comparing addresses once a frame sees every replacement.
  auto seen = std::make_shared<const eng::Scene*>(&eng::GetWorld().ActiveScene());
  return eng::Engine::Get().AddHook(eng::LoopPoint::PreTime, [seen] {
    const eng::Scene* active = &eng::GetWorld().ActiveScene();
    if (active == *seen) return;
    *seen = active;
    NotifySceneLoaded(false);
  });
}

void ScriptableAssets::ForgetAll() { Assets().clear(); }

}  // namespace Vantor::Scriptable
