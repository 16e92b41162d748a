/*
 * Keeps the four current skin records in step with the stored item ids. A write through an id
 * holder runs the matching update, which reads the id back from the store and swaps in the record
 * the catalogue answers. The subscriptions live in the holders, so those must be in their final
 * state before Init runs.
 */
#include "playerdata/SkinManager.h"

#include "playerdata/PersistentData.h"

namespace nController {

void SkinManager::Init() {
  PersistentData::UsingBallId().onValueChange.Subscribe(&SkinManager::UpdateUsingBall);
  PersistentData::UsingThemeId().onValueChange.Subscribe(&SkinManager::UpdateUsingTheme);
  PersistentData::UsingTubeId().onValueChange.Subscribe(&SkinManager::UpdateUsingTube);
  PersistentData::UsingLidId().onValueChange.Subscribe(&SkinManager::UpdateUsingLid);
  // Holders notify only on a write, so these calls load the selection already stored.
  UpdateUsingBall();
  UpdateUsingTheme();
  UpdateUsingTube();
  UpdateUsingLid();
}

std::shared_ptr<const SkinManager::BallConfig> SkinManager::GetUsingBall() {
  const auto& holder = PersistentData::UsingBallId();
  return BallConfig::GetOrFirst(holder.Value(), holder.key);
}

std::shared_ptr<const SkinManager::TubeConfig> SkinManager::GetUsingTube() {
  const auto& holder = PersistentData::UsingTubeId();
  return TubeConfig::GetOrFirst(holder.Value(), holder.key);
}

std::shared_ptr<const SkinManager::ThemeConfig> SkinManager::GetUsingTheme() {
  const auto& holder = PersistentData::UsingThemeId();
  return ThemeConfig::GetOrFirst(holder.Value(), holder.key);
}

std::shared_ptr<const SkinManager::LidConfig> SkinManager::GetUsingLid() {
  const auto& holder = PersistentData::UsingLidId();
  return LidConfig::GetOrFirst(holder.Value(), holder.key);
}

}  // namespace nController
