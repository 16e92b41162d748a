#pragma once
// The flow between menu, normal levels, special levels, replay and the end of a level. It
// listens to the board's events and the screens' buttons and decides what follows: which
// screen shows, when an interstitial is asked for, when the rating prompt opens, and the win
// sequence between the win and the end-of-level screen.
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "levels/format/LevelFormat.h"
#include "ui/toolkit/Singleton.h"

namespace nController {

class GameController : public lib::tarn::sSingleton<GameController> {
 public:
  // At most this many level records in a row may be refused before the player is sent to the
  // menu instead of on to the next one.
  static constexpr int kMaxRefusedLevels = 10;

  eng::Object* gameplayContainer = nullptr;  // the board's root: active while a level shows

  void Start() override;
  static void Menu();
  static void CheckContinuePlay();
  static void PlayNormalLevel();
  static void PlaySpecialLevel(const nDataConfig::LevelData& record);
  static void Replay();
  static void NextLevel();
  static void EndGame();
  // The answers to the screens' buttons (public for the tools that drive the game).
  // Home: a normal level is left at once; a special level asks first ("SpecialLevel.Quit").
  static void ClickHome();
  // Leaves the level for the menu (a normal level stays resumable, a special one is cleared).
  static void QuitLevel();
  // Next on the end screen: the next normal level, or the special-level offer after normal
  // levels 5, 10, 15... (never right after a special level).
  static void ClickNextLevel();
  static void ClickSetting();
  static void ClickSkin();
  static void ClickSkipLevel();

  // Raised by EndGame after the end-of-level screen is requested.
  static inline eng::Signal<> onEndGame;

 protected:
  void OnSingletonDestroy() override;

 private:
  eng::Routine corouStart();
  eng::Routine corouWinSequence();
  eng::Routine corouReplay();
  // Asks for an interstitial and waits for its close, at most the ad-loading pop-up's limit:
  // whatever the ad does (closes at once, late, never, fails), the routine goes on exactly once.
  static eng::Routine corouInterstitial(std::string placement, bool showLoadingPopup);
  static void SetBoardActive(bool active);
  void ListenToBoard();
  void ListenToScreens();
  void OnLevelLoad();
  void OnWin();
  void OnLevelRefused(const std::string& reason);

  std::vector<eng::Subscription> subscriptions_;
  eng::RoutineHandle replayRoutine_;
  int refusedInRow_ = 0;
};

}  // namespace nController
