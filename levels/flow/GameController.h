#pragma once
// The flow between menu, normal levels, special levels, replay and the end of a level. It
// listens to the board's events and the screens' buttons and decides what follows: which
// screen shows, when an interstitial is asked for, when the rating prompt opens, the win
// sequence between the win and the end-of-level screen, and what a stuck board offers.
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
  // The board cannot be won as it stands: the stuck pop-up offers undo (when a move can be taken
  // back), add tube (when the board has room for one) and replay.
  static void ShowStuckBoard();
  // The stuck pop-up's buttons act as the booster buttons do: the stock is spent first, then a
  // rewarded ad ("reward_undo" refills the undos and takes nothing back by itself;
  // "reward_add_tube" adds the tube). The pop-up closes once the board changes.
  static void ClickStuckUndo();
  static void ClickStuckAddTube();
  static void ClickStuckReplay();
  // The menu's calendar button: the daily challenge's calendar, today's month.
  static void ClickDaily();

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
