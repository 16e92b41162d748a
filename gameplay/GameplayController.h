#pragma once
// Runs one level: loads a level record onto the board, turns taps on tubes into selections and
// moves, keeps the level's counters, runs the add-tube and undo boosters' controller side,
// detects the win and plays the win sequence, and handles replay, skip and quit.
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Routine.h"
#include "levels/format/LevelFormat.h"
#include "ui/toolkit/Singleton.h"

namespace nGameplay {
class Tube;
class TubeContainer;
}  // namespace nGameplay

namespace nController {

class GameplayController : public lib::tarn::sSingleton<GameplayController> {
 public:
  nGameplay::TubeContainer* tubeContainer = nullptr;
  nDataConfig::LevelData CurrentLevelData;
  int PlayingLevel = 0;
  bool IsPlayingSpecialLevel = false;
  bool IsHideLevel = false;
  bool IsPlaying = false;
  bool IsWin = false;
  bool CanContinue = false;
  bool IsMoveFree = false;
  nGameplay::Tube* selectingTube = nullptr;
  std::map<int, int> ballCounts;
  int ReplayCount = 0;
  int Timer = 0;
  int MoveCount = 0;
  int AddTubeCount = 0;
  int UndoCount = 0;
  double lastTimeCheckPlay = 0;
  eng::RoutineHandle corouEndGame;

  std::function<void()> onAddTube;
  std::function<void()> onWinNormalLevel;
  std::function<void()> onMoveDone;
  // Raised when the level has been built and accepts taps (front ends and tests wait on it).
  std::function<void()> onPlay;

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void LoadLevel(int level, const nDataConfig::LevelData& record, bool special, bool hide, bool replay);
  void Play();
  void OnClickTube(nGameplay::Tube* tube);
  void IncreaseTube();
  void OnUndo() { ++UndoCount; }
  void CheckWin();
  int GetBallCount(int id) const;
  void SetBallCounts(const std::vector<std::vector<int>>& tubes);
  void Replay();
  void ForceNextLevel();
  void QuitLevel();
  void CheatWin();
  void CheatNextLevel() { ForceNextLevel(); }
  void ClearLevel(bool reset);
  // Puts a lifted ball back down and clears the selection.
  void PutBackSelection();
  void CheckTutorial();

  // True between the win and the advance of the level counter (exposed for tests).
  bool HasPendingAdvance() const { return pendingAdvance_; }

 protected:
  void Init() override;
  void OnSingletonDestroy() override;

 private:
  eng::Routine corouLoadLevelAndPlay(bool replay);
  eng::Routine corouWin();
  eng::Routine corouAddTube();
  eng::Routine corouCheckTutorial();
  void ReportLevel(int action, bool zeroCounters = false);
  void AdvanceLevelCounter();

  eng::RoutineHandle loadRoutine_;
  bool pendingAdvance_ = false;
  bool levelBuilt_ = false;
};

}  // namespace nController
