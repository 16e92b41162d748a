#include "framework/scriptable/ScriptableBase.h"

#include <algorithm>
#include <vector>

#include "framework/scriptable/ScriptableAssets.h"

namespace Vantor::Scriptable {

namespace detail {
std::vector<ScriptableBase*>& SceneFollowers() {
  // Never destroyed: assets kept in a static registry are destroyed at exit after this list
  // would have been (it is built later), and each takes itself off the list as it goes.
  static auto* followers = new std::vector<ScriptableBase*>;
  return *followers;
}
}  // namespace detail

ScriptableBase::~ScriptableBase() { FollowSceneLoads(false); }

void ScriptableBase::FollowSceneLoads(bool follow) {
  if (follow == followsSceneLoads_) return;
  followsSceneLoads_ = follow;
  auto& followers = detail::SceneFollowers();
  if (follow)
    followers.push_back(this);
  else
    std::erase(followers, this);
}

void ScriptableBase::ReadAuthored(const eng::JsonReader& reader) {
  if (!reader.ExpectObject()) return;
  if (const auto type = reader.Field("type"); type.Present()) {
    if (const auto name = type.String(); name && *name != TypeName())
      type.Fail("expected \"" + std::string(TypeName()) + "\", got \"" + *name + "\"");
  }
  reader.Read("description", Description);
  reader.Read("tagIndex", TagIndex, 0);
}

}  // namespace Vantor::Scriptable
