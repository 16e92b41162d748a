#pragma once
// Runs one level on the board: loads a level record onto it, turns taps on tubes into
// selections and moves, keeps the level's counters, runs the add-tube and undo boosters'
// controller side and detects the win. It decides nothing about screens, ads or the rating
// prompt: it raises its events and the game flow reacts.
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "gameplay/rules/MoveRules.h"
#include "levels/format/LevelFormat.h"
#include "ui/toolkit/Singleton.h"

namespace nGameplay {
class Tube;
class TubeContainer;
}  // namespace nGameplay

namespace nController {

class GameplayController : public lib::tarn::sSingleton<GameplayController> {
 public:
  // The board in play. The scene builds two: the player's pool (`tubeContainer` until the
  // controller starts) and the capture build's fixed grid (`tubeContainerCapture`); on start the
  // controller plays on the one its build calls for.
  nGameplay::TubeContainer* tubeContainer = nullptr;
  nGameplay::TubeContainer* tubeContainerCapture = nullptr;
  nDataConfig::LevelData CurrentLevelData;
  int PlayingLevel = 0;
  bool IsPlayingSpecialLevel = false;
  bool IsHideLevel = false;
  bool IsPlaying = false;
  bool IsWin = false;
  bool CanContinue = false;
  bool IsMoveFree = false;
  nGameplay::Tube* selectingTube = nullptr;
  int ReplayCount = 0;
  int Timer = 0;
  int MoveCount = 0;
  int AddTubeCount = 0;
  int UndoCount = 0;
  double lastTimeCheckPlay = 0;
  // The running win sequence: the game flow starts it on the win, a level clear stops it.
  eng::RoutineHandle corouEndGame;

  // Events, in the order a level raises them.
  eng::Signal<> onLevelLoad;                 // a load has begun: the board is about to be rebuilt
  eng::Signal<const std::string&> onLevelRefused;  // the record cannot be built (the reason)
  eng::Signal<bool> onSkipOffered;           // whether the skip offer shows for this level
  eng::Signal<> onLevelBuilt;                // every ball of the level is on the board
  eng::Signal<> onPlay;                      // taps are accepted (after a build or a Continue)
  eng::Signal<> onMoveDone;                  // after every tap on a tube while playing
  eng::Signal<nGameplay::Tube*> onTubeCompleted;  // a ball came to rest on a complete tube
  eng::Signal<> onAddTube;                   // a level reset, and every tube the booster adds
  eng::Signal<> onWinNormalLevel;            // a normal level is won (before the advance)
  eng::Signal<> onWin;                       // the board is solved (a normal level's advance stored)

  void Start() override;
  void Update() override;

  // Plays on `container` from now on, listening to its taps and arrivals.
  void SetContainer(nGameplay::TubeContainer* container);

  void LoadLevel(int level, const nDataConfig::LevelData& record, bool special, bool hide, bool replay);
  void Play();
  void OnClickTube(nGameplay::Tube* tube);
  void IncreaseTube();
  // Whether one more add-tube use would still change the board, counting the uses already on
  // their way (each lands half a second after its tap).
  bool CanIncreaseTube() const;
  void OnUndo() { ++UndoCount; }
  void CheckWin();
  // The level's colour census (kept with the board's state).
  const nGameplay::rules::Census& ballCounts() const;
  int GetBallCount(int id) const;
  void SetBallCounts(const std::vector<std::vector<int>>& tubes);
  void Replay();
  void ForceNextLevel();
  void QuitLevel();
  void CheatWin();
  void CheatNextLevel() { ForceNextLevel(); }
  // The capture build's fixed grid built again with rows x cols tubes of `ballsPerTube` slots,
  // then the level on the board loaded onto it as any level load would: the selection, the undo
  // stack, the ball flights and the hints let go of the old tubes first. False (logged, nothing
  // changed) outside the capture build.
  bool RebuildTubeGrid(int ballsPerTube, int rows, int cols);
  void ClearLevel(bool reset);
  // Puts a lifted ball back down and clears the selection.
  void PutBackSelection();
  void CheckTutorial();

 protected:
  void Init() override;

 private:
  eng::Routine corouLoadLevelAndPlay(bool replay);
  eng::Routine corouAddTube();
  eng::Routine corouCheckTutorial();
  void ReportLevel(int action, bool zeroCounters = false);
  // The win: stops play, reports it and stores the advance at once (a kill during the effects
  // keeps it), then raises onWin for the flow's win sequence.
  void Win();
  void StoreWin();
  void OnBallArrived(nGameplay::Tube* tube, bool complete);

  eng::RoutineHandle loadRoutine_;
  // One routine per add-tube use still on its way; a level clear stops them all.
  std::vector<eng::RoutineHandle> addTubeRoutines_;
  eng::Subscription tapSubscription_;
  eng::Subscription arrivalSubscription_;
  bool levelBuilt_ = false;
};

}  // namespace nController
