#pragma once
// The board: the pool of tubes and the board's state. The state (`model`, one rules tube per
// pool tube, inactive tubes with capacity 0, and the level's colour `census`) is the one source
// of every decision; the tubes and balls are its view. The container sizes and fills tubes for
// a level (hidden balls included), clears the board, grows it by one tube for the add-tube
// booster and answers the win test, all on the state first.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "gameplay/rules/Board.h"
#include "ui/toolkit/Singleton.h"

namespace nGameplay {

class Tube;

class TubeContainer : public lib::tarn::sSingleton<TubeContainer> {
 public:
  static constexpr int kPlayerPoolSize = 20;
  static constexpr const char* kTubeTemplate = "GameplayPrefabs/Tube";
  // The add-tube booster grows one tube a slot per use up to this size, then starts another.
  static constexpr int kAddedTubeMaxSize = 4;

  std::vector<Tube*> AllTubes;
  bool isHideLevel = false;
  Tube* currentTubeAdded = nullptr;
  rules::Board model;    // the board's state, tube i = AllTubes[i]
  rules::Census census;  // balls of every colour in the level
  eng::Signal<Tube*> onSelectTube;  // a tap on any tube of the pool
  std::function<void()> onCreateBallDone;  // the level being built has all its balls
  // The layout is dirty: the board grid lays the tubes out again.
  eng::Signal<> onLayoutDirty;
  // A ball came to rest on top of a tube; `complete`: the tube is complete.
  eng::Signal<Tube*, bool> onBallArrived;
  // Capture build: a fixed grid of row x col tubes instead of per-level sizing, laid out by the
  // TubeGrid2 on the same object (set these before the component wakes).
  bool captureBuild = false;
  int ballPerTube = 4, row = 4, col = 4;
  std::function<void(float rowSpacing)> onCaptureGridBuilt;
  // The pool was replaced by new tubes (the fixed grid built again): whoever keeps tubes of this
  // board collects them anew.
  eng::Signal<> onTubesRebuilt;

  // Registers the tube template and fills this object with a pool of `count` inactive tubes.
  static void AddPool(eng::Object& container, int count);
  static void RegisterTemplates();

  void SetUpTubeContainer();
  void SetUpTubeSize(const std::vector<std::vector<int>>& tubeArrays);
  void SetUpTubeSize(int ballsPerTube, int rows, int cols);  // the capture build's grid
  eng::Routine corouCreateBall(std::vector<std::vector<int>> tubeArrays, std::function<void()> done);
  void StartCreateBall(std::vector<std::vector<int>> tubeArrays, std::function<void()> done);
  void ShowAllBallIfHide();
  void Clear(bool reset);
  void AddNewPriceTube();
  Tube* IncreaseTube();
  // How many more uses of the add-tube booster would still change the board: the room left in
  // the tube it is growing, and a whole tube's worth for every pool tube not in use. 0: the
  // pool is used up and a use would do nothing.
  int AddTubeUsesLeft() const;
  bool CheckWin() const;
  // Whether the add-tube booster has room: the tube it grows can take another slot, or the pool
  // still has an unused tube.
  bool CanAddTube() const;
  // Why a level record cannot be built on this board (no tubes, more tubes than the pool, a tube
  // of no slot or of more slots than a tube has anchors, a colour with no ball picture), or the
  // empty text.
  std::string BuildProblem(const std::vector<std::vector<int>>& tubeArrays) const;
  // Called by a tube when a ball has come to rest on its top.
  void OnBallArrived(Tube& tube, bool complete) { onBallArrived.Raise(&tube, complete); }
  // Every ball of the board rests on its slot at once (leaving a level mid-move).
  void SettleBalls();
  std::optional<eng::Bounds> GetTubesBounds() const;
  // True while any tube of the level is still filling.
  bool IsFilling() const;

 protected:
  void Init() override;

 private:
  void Subscribe(Tube& tube, int index);
  // The board's state for a level: the record's tubes (hidden balls by the rules' fill), every
  // other pool tube with the capacity it shows (0 when inactive).
  void BuildModel(const std::vector<std::vector<int>>& tubeArrays);
  void SyncCapacity(Tube& tube);
  void MarkLayoutDirty();
  void OnTubeFilled();

  Tube* doneRelayTube_ = nullptr;
  bool relayDone_ = false;
  int fillsPending_ = 0;
  bool doneInvoked_ = false;
};

}  // namespace nGameplay
