#pragma once
// Runs one level: turns taps on tubes into selections and moves, keeps the level's colour
// census and counters, and detects the win.
#include <functional>
#include <map>
#include <vector>

#include "ui/toolkit/Singleton.h"

namespace nGameplay {
class Tube;
}

namespace nController {

class GameplayController : public lib::tarn::sSingleton<GameplayController> {
 public:
  bool IsPlaying = false;
  bool IsWin = false;
  bool IsMoveFree = false;
  nGameplay::Tube* selectingTube = nullptr;
  std::map<int, int> ballCounts;
  int MoveCount = 0;
  int AddTubeCount = 0;
  int UndoCount = 0;

  std::function<void()> onMoveDone;
  // Asked when every tube of the board may be complete; answers whether the board is solved.
  std::function<bool()> isBoardSolved;
  std::function<void()> onWin;

  // The tap table.
  void OnClickTube(nGameplay::Tube* tube);
  // Rebuilds the colour census from a level record's tube arrays (zeros included).
  void SetBallCounts(const std::vector<std::vector<int>>& tubes);
  int GetBallCount(int id) const;
  void CheckWin();
  void OnUndo() { ++UndoCount; }
  // Puts a lifted ball back down and clears the selection.
  void PutBackSelection();

 protected:
  void Init() override { IsMoveFree = false; }
};

}  // namespace nController
