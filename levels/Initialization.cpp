/*
 * Runs the start-up sequence, from frame rate, level maps and item catalogues to the player's
 * data, skins and haptics, with a static flag that makes later calls return at once.
 */
#include "levels/Initialization.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "levels/GameData.h"
#include "platform/Haptics.h"
#include "playerdata/PersistentData.h"
#include "playerdata/SkinManager.h"
#include "playerdata/daily/DailyChallengeManager.h"
#include "tracking/TrackerLogEvent.h"

namespace nController {

void Initialization::Run() {
  if (init) return;
  init = true;
  eng::Log::Info("Initialization");
  eng::Time::SetTargetFrameRate(60);
  nDataConfig::GameData::Init();
  nDataConfig::nItemConfig::BallConfig::Load();
  nDataConfig::nItemConfig::ThemeConfig::Load();
  nDataConfig::nItemConfig::TubeConfig::Load();
  nDataConfig::nItemConfig::LidConfig::Load();
  nDailyChallenge::DailyChallengeManager::Init();
  // Set before PersistentData::Init, so an unlock reported while that runs already reaches the
  // tracker.
  PersistentData::SetUnlockItemReporter([](int cost, bool inProcess, auto itemType, auto unlockType, const std::string& id) {
    nTracker::TrackerLogEvent::LogEventUnlockSkinItem(cost, inProcess, int(itemType), int(unlockType), id);
  });
  PersistentData::Init();
  SkinManager::Init();
  platform::Haptics::Init();
}

}  // namespace nController
