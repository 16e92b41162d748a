/*
 * Runs a capture as a routine that starts a level, waits, has the subclass take the picture and
 * moves on. The static running_ pointer is both the process-wide lock and the record of which tool
 * must restore the player's level counter.
 */
#include "services/capture/LevelCaptureRun.h"

#include "engine/core/Log.h"
#include "engine/present/Input.h"
#include "levels/LevelManager.h"
#include "levels/flow/GameController.h"
#include "playerdata/PersistentData.h"

namespace nCapture {

void LevelCaptureRun::Update() {
  if (eng::Input::ShortcutPressed(key)) StartRun();
}

bool LevelCaptureRun::StartRun() {
  if (running_) {
    eng::Log::Info(ToolName() + ": a capture run is going; the key is ignored");
    return false;
  }
  running_ = this;
  // Saved before the routine starts, because StartLevel overwrites the counter.
  playerLevel_ = nController::PersistentData::PlayingLevel().Value();
  saved_ = 0;
  eng::Log::Info(ToolName() + ": levels " + std::to_string(firstLevel + 1) + " to " + std::to_string(lastLevel + 1) +
                 " into " + folder.string());
  StartRoutine(corouRun());
  return true;
}

bool LevelCaptureRun::StartLevel(int level) {
  nController::PersistentData::PlayingLevel().Value(level);
  // The counter is set first because the lookup takes no level: it goes by the playing level.
  if (!nController::nLevelManager::LevelManager::GetPlayingLevelData()) return false;
  nController::GameController::PlayNormalLevel();
  return true;
}

eng::Routine LevelCaptureRun::corouRun() {
  for (int level = firstLevel; level <= lastLevel; ++level) {
    if (!StartLevel(level)) {
      eng::Log::Error(ToolName() + ": level " + std::to_string(level + 1) + " has no record: no picture");
      continue;
    }
    co_await eng::WaitSeconds(waitSeconds);
    if (TakePicture(level)) ++saved_;
  }
  eng::Log::Info(ToolName() + ": " + std::to_string(saved_) + " pictures saved in " + folder.string());
  // The counter must be restored before the level starts, or the last captured level would be
  // played again.
  EndRun();
  nController::GameController::PlayNormalLevel();
}

void LevelCaptureRun::EndRun() {
  // Lets a tool that is not running be destroyed without ending another tool's run, and makes a
  // second call harmless.
  if (running_ != this) return;
  running_ = nullptr;
  nController::PersistentData::PlayingLevel().Value(playerLevel_);
}

void LevelCaptureRun::OnDestroy() { EndRun(); }

}  // namespace nCapture
