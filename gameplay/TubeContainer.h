#pragma once
// The pool of tubes of the board: sizes and fills tubes for a level (hidden balls included),
// clears the board, grows it by one tube for the add-tube booster and answers the win test.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "ui/toolkit/Singleton.h"

namespace nGameplay {

class Tube;

class TubeContainer : public lib::tarn::sSingleton<TubeContainer> {
 public:
  static constexpr int kPlayerPoolSize = 20;
  static constexpr const char* kTubeTemplate = "GameplayPrefabs/Tube";

  std::vector<Tube*> AllTubes;
  bool isHideLevel = false;
  Tube* currentTubeAdded = nullptr;
  std::function<void(Tube*)> onSelectTube;
  std::function<void()> onCreateBallDone;
  // Marks the layout dirty: the board grid lays the tubes out at the end of the frame.
  std::function<void()> onLayoutDirty;
  // Capture build: a fixed grid of row x col tubes instead of per-level sizing, laid out by the
  // TubeGrid2 on the same object (set these before the component wakes).
  bool captureBuild = false;
  int ballPerTube = 4, row = 4, col = 4;
  std::function<void(float rowSpacing)> onCaptureGridBuilt;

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
  bool CheckWin() const;
  std::optional<eng::Bounds> GetTubesBounds() const;
  // True while any tube of the level is still filling.
  bool IsFilling() const;

 protected:
  void Init() override;

 private:
  void Subscribe(Tube& tube);
  void MarkLayoutDirty();
  void OnTubeFilled();

  Tube* doneRelayTube_ = nullptr;
  bool relayDone_ = false;
  int fillsPending_ = 0;
  bool doneInvoked_ = false;
};

}  // namespace nGameplay
