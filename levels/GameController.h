#pragma once
// The flow between menu, normal levels, special levels, replay and the end of a level.
#include "levels/format/LevelFormat.h"
#include "ui/toolkit/Singleton.h"

namespace nController {

class GameController : public lib::tarn::sSingleton<GameController> {
 public:
  eng::Object* gameplayContainer = nullptr;  // the board's root: active while a level shows

  void Start() override;
  static void Menu();
  static void CheckContinuePlay();
  static void PlayNormalLevel();
  static void PlaySpecialLevel(const nDataConfig::LevelData& record);
  static void Replay();
  static void NextLevel();
  static void EndGame();

  // Raised by EndGame after the end-of-level panel is requested (front ends and autoplay).
  static inline std::function<void()> onEndGame;

 private:
  eng::Routine corouStart();
  static void SetBoardActive(bool active);
};

}  // namespace nController
