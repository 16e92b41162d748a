/*
 * Moves the player between the menu, a level and the end panel. Start leads to a level or the
 * menu, and the play functions show the board and then hand the level to GameplayController, which
 * runs it. The singletons are looked up at each call, and a step whose singleton is absent is
 * skipped.
 */
#include "levels/GameController.h"

#include "engine/core/Log.h"
#include "gameplay/BallAnimateManager.h"
#include "gameplay/GameplayController.h"
#include "levels/LevelManager.h"
#include "monetization/SdkBridge.h"
#include "playerdata/PersistentData.h"
#include "ui/panels/UiController.h"

namespace nController {

using nLevelManager::LevelManager;

void GameController::Start() { StartRoutine(corouStart()); }

eng::Routine GameController::corouStart() {
  co_await eng::NextFrame();
  // A stored level of 0, the first index, goes straight into play instead of the menu.
  if (PersistentData::PlayingLevel().Value() == 0)
    PlayNormalLevel();
  else
    Menu();
}

void GameController::SetBoardActive(bool active) {
  if (gInstance && gInstance->gameplayContainer) gInstance->gameplayContainer->SetActive(active);
}

void GameController::Menu() {
  SetBoardActive(false);
  if (auto* ui = nUI::UiController::gInstance) ui->ShowMenu();
}

void GameController::CheckContinuePlay() {
  auto* gameplay = GameplayController::gInstance;
  if (gameplay && gameplay->CanContinue) {
    SetBoardActive(true);
    gameplay->Play();
  } else {
    PlayNormalLevel();
  }
}

void GameController::PlayNormalLevel() {
  SetBoardActive(true);
  auto* gameplay = GameplayController::gInstance;
  auto record = LevelManager::GetPlayingLevelData();
  if (!gameplay || !record) {
    eng::Log::Error("PlayNormalLevel: the level cannot be started");
    return;
  }
  const int a = PersistentData::PlayingLevel().Value();
  // The stored level counts from 0 while the number passed first counts from 1: a stored 4 loads
  // as level 5, but the hidden-level rule gets the 4.
  gameplay->LoadLevel(a + 1, *record, false, LevelManager::IsHideLevel(a), false);
}

void GameController::PlaySpecialLevel(const nDataConfig::LevelData& record) {
  SetBoardActive(true);
  if (auto* gameplay = GameplayController::gInstance)
    gameplay->LoadLevel(PersistentData::PlayingLevel().Value(), record, true, false, false);
}

void GameController::Replay() {
  auto replay = [] {
    if (auto* gameplay = GameplayController::gInstance) gameplay->Replay();
  };
  // Stored levels 0 to 5 replay at once; from 6 on the replay is handed to the interstitial as its
  // callback, and the lambda looks up the controller only when it runs.
  if (PersistentData::PlayingLevel().Value() > 5) {
    SdkBridge::ShowInterstitial(SdkBridge::Once(replay), "ingame_replay");
  } else {
    replay();
  }
}

void GameController::NextLevel() {
  if (nGameplay::BallAnimateManager::Animating()) return;
  if (auto* gameplay = GameplayController::gInstance) gameplay->ForceNextLevel();
}

void GameController::EndGame() {
  if (auto* ui = nUI::UiController::gInstance) ui->ShowEndGame();
  if (onEndGame) onEndGame();
}

}  // namespace nController
