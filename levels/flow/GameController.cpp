/*
 * Connects the board's events and the screens' buttons to what the player sees next. Start
 * subscribes first, and a frame later a level or the menu opens; after that the code runs in
 * answer to signals. A normal level goes from the saved progress counter through LevelManager to
 * the board's LoadLevel. The board's events then come back here: a load resets the screens, a win
 * starts the timed end sequence, and a refusal leads to a further level or the menu. The button
 * handlers are static and look up the singletons they need when they run, because a screen or the
 * board may be absent.
 */
#include "levels/flow/GameController.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "gameplay/BallAnimateManager.h"
#include "gameplay/GameVfxController.h"
#include "gameplay/GameplayController.h"
#include "gameplay/TubeContainer.h"
#include "gameplay/UndoManager.h"
#include "gameplay/stuck/StuckBoardCheck.h"
#include "levels/LevelManager.h"
#include "monetization/SdkBridge.h"
#include "platform/Haptics.h"
#include "playerdata/PersistentData.h"
#include "services/RateGameController.h"
#include "tracking/TrackerLogEvent.h"
#include "ui/daily/PopUpDailyChallenge.h"
#include "ui/panels/PopUpSpecialLevel.h"
#include "ui/panels/PopupAdLoading.h"
#include "ui/panels/UiController.h"
#include "ui/panels/UiEndgame.h"
#include "ui/panels/UiIngame.h"
#include "ui/panels/UiMenu.h"
#include "ui/panels/UiPopUpMessageBox.h"
#include "ui/panels/UiSetting.h"
#include "ui/sound/SoundController.h"
#include "ui/stuck/PopUpStuckBoard.h"

namespace nController {
namespace {

// An ad unit calls its close a frame after the ad left the screen; a close that late still
// belongs to the request.
constexpr int kFramesForALateClose = 3;

// Does nothing without a pop-up, so the handlers call it without checking first.
void HideStuckBoard() {
  if (auto* popup = nUI::PopUpStuckBoard::gInstance) popup->HHide();
}

}  // namespace

using nLevelManager::LevelManager;

// The signals are connected before the first level can load, so its load or refusal event finds a
// listener. Both Listen methods run only here: a screen whose gInstance is still null at this
// point stays unconnected.
void GameController::Start() {
  ListenToBoard();
  ListenToScreens();
  StartRoutine(corouStart());
}

// The board's handlers capture this, so their subscriptions must not outlive the instance.
void GameController::OnSingletonDestroy() { subscriptions_.clear(); }

eng::Routine GameController::corouStart() {
  co_await eng::NextFrame();
  // The counter is zero-based: 0 means level 1 is still to be played, and it starts without
  // passing through the menu. With 1 or more the menu comes first and offers to play or continue.
  if (PersistentData::PlayingLevel().Value() == 0)
    PlayNormalLevel();
  else
    Menu();
}

// ---------------------------------------------------------------- wiring

void GameController::ListenToBoard() {
  auto* gameplay = GameplayController::gInstance;
  // Without a board the stuck check stays unconnected too, as it is wired at the end of this
  // method.
  if (!gameplay) return;
  subscriptions_.push_back(gameplay->onLevelLoad.Connect([this] { OnLevelLoad(); }));
  subscriptions_.push_back(gameplay->onSkipOffered.Connect([](bool offered) {
    if (auto* ingame = nUI::UiIngame::gInstance) ingame->ShowBtnSkipLevel(offered);
  }));
  // A built board ends the run of refusals, so kMaxRefusedLevels limits refusals in a row and not
  // their total.
  subscriptions_.push_back(gameplay->onLevelBuilt.Connect([this] { refusedInRow_ = 0; }));
  subscriptions_.push_back(gameplay->onPlay.Connect([] {
    if (auto* ui = nUI::UiController::gInstance) ui->ShowInGame();
  }));
  subscriptions_.push_back(gameplay->onWin.Connect([this] { OnWin(); }));
  subscriptions_.push_back(
      gameplay->onLevelRefused.Connect([this](const std::string& reason) { OnLevelRefused(reason); }));
  if (auto* stuck = StuckBoardCheck::gInstance) subscriptions_.push_back(stuck->onBoardStuck.Connect(ShowStuckBoard));
}

void GameController::ListenToScreens() {
  if (auto* menu = nUI::UiMenu::gInstance) {
    subscriptions_.push_back(menu->onClickPlay.Connect(PlayNormalLevel));
    subscriptions_.push_back(menu->onClickContinue.Connect(CheckContinuePlay));
    subscriptions_.push_back(menu->onClickSetting.Connect(ClickSetting));
    subscriptions_.push_back(menu->onClickSkin.Connect(ClickSkin));
    subscriptions_.push_back(menu->onClickDaily.Connect(ClickDaily));
  }
  if (auto* endgame = nUI::UiEndgame::gInstance)
    subscriptions_.push_back(endgame->onClickNext.Connect(ClickNextLevel));
  if (auto* ingame = nUI::UiIngame::gInstance) {
    subscriptions_.push_back(ingame->onClickHome.Connect(ClickHome));
    subscriptions_.push_back(ingame->onClickReplay.Connect(Replay));
    subscriptions_.push_back(ingame->onClickSkipLevel.Connect(ClickSkipLevel));
  }
  if (auto* setting = nUI::UiSetting::gInstance)
    subscriptions_.push_back(setting->onClickBack.Connect([] {
      if (auto* ui = nUI::UiController::gInstance) ui->ShowMenu();
    }));
  if (auto* offer = nUI::PopUpSpecialLevel::gInstance) {
    // The signal hands over the special level's record, so PlaySpecialLevel does not look it up
    // itself.
    subscriptions_.push_back(offer->onClickPlay.Connect(PlaySpecialLevel));
    subscriptions_.push_back(offer->onClickNo.Connect(PlayNormalLevel));
  }
  if (auto* stuck = nUI::PopUpStuckBoard::gInstance) {
    subscriptions_.push_back(stuck->onClickUndo.Connect(ClickStuckUndo));
    subscriptions_.push_back(stuck->onClickAddTube.Connect(ClickStuckAddTube));
    subscriptions_.push_back(stuck->onClickReplay.Connect(ClickStuckReplay));
  }
}

// ---------------------------------------------------------------- board events

void GameController::OnLevelLoad() {
  auto* gameplay = GameplayController::gInstance;
  // The stuck pop-up speaks of the board that is being replaced, so it goes first.
  HideStuckBoard();
  // No panel stays up during the load; the in-game screen returns with onPlay.
  if (auto* ui = nUI::UiController::gInstance) ui->ShowNone();
  if (auto* ingame = nUI::UiIngame::gInstance; ingame && gameplay) {
    // Level 1 shows its title but not the controls; every other level shows them again (a win
    // hid them).
    ingame->ShowUI(gameplay->PlayingLevel != 1);
    ingame->UpdateTextLevel(gameplay->IsPlayingSpecialLevel ? "Special" : std::to_string(gameplay->PlayingLevel));
  }
}

void GameController::OnWin() {
  auto* gameplay = GameplayController::gInstance;
  if (!gameplay) return;
  // The handle is kept on the board. Stopping the old routine before starting a new one means that
  // a second win event restarts the sequence and does not bring up the end screen twice.
  gameplay->corouEndGame.Stop();
  gameplay->corouEndGame = StartRoutine(corouWinSequence());
}

// The effects come 1.0 s after the win, and the prompt or the ad after another 1.5 s, so 2.5 s of
// waiting come before either. A win leads to the rating prompt or an interstitial, not both, and
// both branches end in EndGame.
eng::Routine GameController::corouWinSequence() {
  if (auto* ingame = nUI::UiIngame::gInstance) ingame->ShowUI(false);
  co_await eng::WaitSeconds(1.0f);
  if (auto* vfx = nGameplay::GameVfxController::gInstance) vfx->PlayWinVfx();
  if (auto* sound = SoundController::gInstance) sound->PlayConfetti();
  if (PersistentData::Vibration().Value()) platform::Haptics::Vibrate(platform::Haptics::kLongPulseMs);

  co_await eng::WaitSeconds(1.5f);
  if (RateGameController::CheckShowRateGame()) {
    // The end screen and its rewards come once the prompt has closed, never on top of it.
    auto closed = std::make_shared<bool>(false);
    // The raw pointer stays valid because `closed` lives in the suspended routine, while the
    // callback holds its own share in case it outlives the routine.
    const bool* hasClosed = closed.get();
    RateGameController::ShowRateGame([closed] { *closed = true; });
    co_await eng::WaitUntil([hasClosed] { return *hasClosed; });
    co_await eng::WaitSeconds(1.0f);
  } else {
    co_await corouInterstitial("ingame_to_endgame", /*showLoadingPopup=*/true);
  }
  EndGame();
}

// The placement is taken by value: the routine suspends and still needs the text for the warning
// afterwards, when a caller's temporary string could be gone.
eng::Routine GameController::corouInterstitial(std::string placement, bool showLoadingPopup) {
  auto closed = std::make_shared<bool>(false);  // shared with the close callback, which may come late
  const double start = eng::Time::UnscaledTime();
  // Has to be up before the wait starts, since the condition below takes a hidden pop-up to mean
  // that the limit is reached.
  if (showLoadingPopup) nUI::PopupAdLoading::Show();
  SdkBridge::ShowInterstitial([closed] { *closed = true; }, placement);  // the bridge answers once
  // The wait's condition captures plain values only: this compiler mishandles the copies of a
  // captured shared pointer in a co_await operand.
  const bool* hasClosed = closed.get();
  // The time limit is for an ad that never came: one on screen is waited for until it closes,
  // and its close reaches the caller a frame after it leaves the screen.
  auto framesPastLimit = std::make_shared<int>(0);
  // The count lives outside the lambda, so copies of the condition share one number.
  int* pastLimit = framesPastLimit.get();
  co_await eng::WaitUntil([hasClosed, pastLimit, start, showLoadingPopup] {
    if (*hasClosed) return true;
    const bool limitReached = showLoadingPopup ? !nUI::PopupAdLoading::IsShown()  // the pop-up's own limit
                                               : eng::Time::UnscaledTime() - start >= nUI::PopupAdLoading::kMaxSeconds;
    // An ad on screen, or time still left, sets the count back to 0. The extra frames therefore
    // start when the limit has passed and no ad shows, whichever of the two comes last.
    if (SdkBridge::IsFullScreenAdShowing() || !limitReached) {
      *pastLimit = 0;
      return false;
    }
    // With kFramesForALateClose at 3, the first three checks past the limit count 1, 2, 3 and keep
    // waiting; the fourth gives 4 > 3 and ends the wait. A close in between ends it through the
    // first test.
    return ++*pastLimit > kFramesForALateClose;
  });
  // A close that comes after this point only sets the shared flag, which the callback keeps alive;
  // it cannot resume the routine a second time.
  if (!*closed) eng::Log::Warning("Interstitial " + placement + " did not close in time: the game goes on");
  if (showLoadingPopup) nUI::PopupAdLoading::Hide();
}

// Reached from the board's signal and directly from PlayNormalLevel when there is no record. As it
// calls PlayNormalLevel in turn, the two can recurse, and refusedInRow_ is what bounds that. A
// refused special level changes neither the count nor the progress.
void GameController::OnLevelRefused(const std::string& reason) {
  auto* gameplay = GameplayController::gInstance;
  const bool special = gameplay && gameplay->IsPlayingSpecialLevel;
  if (special) {
    eng::Log::Error("Special level cannot be played (" + reason + "): on to the normal level");
    PlayNormalLevel();
    return;
  }
  // The counter is zero-based and the log uses the shown number: 7 is logged as level 8.
  const int level = PersistentData::PlayingLevel().Value() + 1;
  // Refusals 1 to 10 move on to the next level; the eleventh gives 11 > 10 and opens the menu.
  // Past the end of the map the walk only repeats the last stage, so the menu comes at once there.
  if (++refusedInRow_ > kMaxRefusedLevels || LevelManager::IsPastCatalogueEnd()) {
    eng::Log::Error("Level " + std::to_string(level) + " cannot be played (" + reason + "): back to the menu");
    // Starts a fresh count, so the next press of play may again try several levels.
    refusedInRow_ = 0;
    Menu();
    return;
  }
  eng::Log::Error("Level " + std::to_string(level) + " cannot be played (" + reason + "): on to level " +
                  std::to_string(level + 1));
  // Must come before PlayNormalLevel, which reads the counter again; otherwise the same level
  // would be asked for and refused once more.
  LevelManager::IncreaseNormalLevel();
  PlayNormalLevel();
}

// ---------------------------------------------------------------- screens' buttons

void GameController::ClickHome() {
  auto* gameplay = GameplayController::gInstance;
  // No board counts as a normal level: there is nothing to lose, so the menu opens without a
  // question.
  if (!(gameplay && gameplay->IsPlayingSpecialLevel)) {
    QuitLevel();
    return;
  }
  // Leaving a special level loses it: the player is asked first.
  if (auto* box = nUI::nMessageBox::UiPopUpMessageBox::gInstance) {
    box->SShow("SpecialLevel.Quit", QuitLevel);
    return;
  }
  eng::Log::Error("No message box to ask before leaving the special level: it is left at once");
  QuitLevel();
}

void GameController::QuitLevel() {
  // The board quits the level while its container is still active; Menu then switches the
  // container off.
  if (auto* gameplay = GameplayController::gInstance) gameplay->QuitLevel();
  Menu();
}

void GameController::ClickNextLevel() {
  auto* gameplay = GameplayController::gInstance;
  const bool playedSpecial = gameplay && gameplay->IsPlayingSpecialLevel;
  // With the counter at 5 the next level counts as special. The level just played is tested first,
  // so a special level is followed by a normal one whatever the counter says.
  if (playedSpecial || !LevelManager::IsNextLevelIsSpecialLevel()) {
    PlayNormalLevel();
    return;
  }
  auto* offer = nUI::PopUpSpecialLevel::gInstance;
  if (!offer) {
    eng::Log::Error("No special-level offer to show: on to the normal level");
    PlayNormalLevel();
    return;
  }
  eng::Log::Info("Show Special Level");
  if (auto* endgame = nUI::UiEndgame::gInstance) endgame->ShowGroupUI(false);
  offer->SShow();
}

void GameController::ClickSetting() {
  nTracker::TrackerLogEvent::TrackEventClickButton("menu_setting", "");
  if (auto* ui = nUI::UiController::gInstance) ui->ShowSetting();
}

void GameController::ClickSkin() {
  if (auto* ui = nUI::UiController::gInstance) ui->ShowSkin();
  nTracker::TrackerLogEvent::TrackEventClickButton("menu_shopskin", "");
}

void GameController::ClickSkipLevel() {
  // The bridge answers once, and tells the player "ADS not available!" when no ad can be shown.
  SdkBridge::ShowRewarded(
      [] {
        // The board is looked up when the reward arrives, as it may have gone while the ad was
        // showing.
        if (auto* gameplay = GameplayController::gInstance) gameplay->ForceNextLevel();
      },
      nullptr, "reward_skiplevel");
}

void GameController::ShowStuckBoard() {
  auto* popup = nUI::PopUpStuckBoard::gInstance;
  auto* gameplay = GameplayController::gInstance;
  if (!popup || !gameplay || !gameplay->tubeContainer) return;
  // Undo is offered when there is a move to take back, even if no undos are left in stock;
  // ClickStuckUndo then turns to the ad.
  popup->Show(!nUndoSystem::UndoManager::stackCommand.empty(), gameplay->CanIncreaseTube());
}

void GameController::ClickStuckUndo() {
  if (nUndoSystem::UndoManager::UndoLeft() > 0) {
    HideStuckBoard();
    nUndoSystem::UndoManager::Undo();
    return;
  }
  // The refilled stock shows on the pop-up, which stays for the undo itself.
  SdkBridge::ShowRewardedOrTell([] { nUndoSystem::UndoManager::ResetUndoCount(); }, "reward_undo");
}

void GameController::ClickStuckAddTube() {
  auto* gameplay = GameplayController::gInstance;
  // As the add-tube button: nothing is spent when the board has no room left for a tube.
  if (!gameplay || !gameplay->CanIncreaseTube()) return;
  // With 1 left, the tube is added and 0 is stored; the next click finds 0 and asks for an ad
  // instead.
  const int left = PersistentData::AddTubeLeft().Value();
  if (left > 0) {
    HideStuckBoard();
    gameplay->IncreaseTube();
    PersistentData::AddTubeLeft().Value(left - 1);
    return;
  }
  SdkBridge::ShowRewardedOrTell(
      [] {
        // The pop-up closes only once the reward is granted, so without a reward the player keeps
        // the other choices.
        HideStuckBoard();
        if (auto* granted = GameplayController::gInstance) granted->IncreaseTube();
      },
      "reward_add_tube");
}

void GameController::ClickStuckReplay() {
  HideStuckBoard();
  Replay();
}

void GameController::ClickDaily() {
  if (auto* popup = nUI::PopUpDailyChallenge::gInstance) popup->SShow();
}

// ---------------------------------------------------------------- operations

void GameController::SetBoardActive(bool active) {
  // Static callers reach the container through the instance; without either, the call does
  // nothing.
  if (gInstance && gInstance->gameplayContainer) gInstance->gameplayContainer->SetActive(active);
}

void GameController::Menu() {
  SetBoardActive(false);
  if (auto* ui = nUI::UiController::gInstance) ui->ShowMenu();
}

void GameController::CheckContinuePlay() {
  auto* gameplay = GameplayController::gInstance;
  if (gameplay && gameplay->CanContinue) {
    // Menu switched the container off, so it has to be active again before play resumes.
    SetBoardActive(true);
    gameplay->Play();
  } else {
    PlayNormalLevel();
  }
}

// Loads the level the counter points at and does not advance it, so calling this again asks for
// the same level.
void GameController::PlayNormalLevel() {
  SetBoardActive(true);
  auto* gameplay = GameplayController::gInstance;
  if (!gameplay) {
    eng::Log::Error("PlayNormalLevel: there is no board");
    return;
  }
  auto record = LevelManager::GetPlayingLevelData();
  if (!record) {
    // A missing record takes the same path as a record the board refuses. Without an instance
    // there is no refusal count to stop the retries, so the attempt ends with a log line.
    if (gInstance)
      gInstance->OnLevelRefused("no level record");
    else
      eng::Log::Error("PlayNormalLevel: the level cannot be started");
    return;
  }
  const int a = PersistentData::PlayingLevel().Value();
  // The board gets the shown number, the hide rule the zero-based one: a counter of 4 loads level
  // 5, and since (4 - 4) % 3 is 0 it is a hide level.
  gameplay->LoadLevel(a + 1, *record, false, LevelManager::IsHideLevel(a), false);
}

// Passes the counter without the + 1 of a normal level; the number does not reach the title, which
// OnLevelLoad sets to "Special".
void GameController::PlaySpecialLevel(const nDataConfig::LevelData& record) {
  SetBoardActive(true);
  if (auto* gameplay = GameplayController::gInstance)
    gameplay->LoadLevel(PersistentData::PlayingLevel().Value(), record, true, false, false);
}

eng::Routine GameController::corouReplay() {
  // With no loading pop-up, the time limit is measured on the unscaled clock from the moment of
  // the request.
  co_await corouInterstitial("ingame_replay", /*showLoadingPopup=*/false);
  if (auto* gameplay = GameplayController::gInstance) gameplay->Replay();
}

void GameController::Replay() {
  // A counter above 5 means shown level 7 onwards: there an interstitial comes before the replay,
  // while level 6 (counter 5) restarts at once. The routine needs an instance to run on, so
  // without one the board also replays directly.
  if (PersistentData::PlayingLevel().Value() > 5 && gInstance) {
    if (gInstance->replayRoutine_.IsRunning()) return;  // one replay per request
    gInstance->replayRoutine_ = gInstance->StartRoutine(gInstance->corouReplay());
    return;
  }
  if (auto* gameplay = GameplayController::gInstance) gameplay->Replay();
}

void GameController::NextLevel() {
  // A request made while balls are still moving is dropped, not queued.
  if (nGameplay::BallAnimateManager::Animating()) return;
  if (auto* gameplay = GameplayController::gInstance) gameplay->ForceNextLevel();
}

void GameController::EndGame() {
  if (auto* ui = nUI::UiController::gInstance) ui->ShowEndGame();
  // Raised even when there is no UiController, so listeners hear of the end either way.
  onEndGame.Raise();
}

}  // namespace nController
