#include "app/game/Autoplay.h"

#include "app/game/Taps.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "gameplay/BallAnimateManager.h"
#include "gameplay/GameplayController.h"
#include "gameplay/Tube.h"
#include "gameplay/TubeContainer.h"
#include "services/cheat/UiPopUpCheat.h"
#include "ui/ads/AdOverlay.h"
#include "ui/daily/PopUpDailyChallenge.h"
#include "ui/panels/PopUpSpecialLevel.h"
#include "ui/panels/UiController.h"
#include "ui/panels/UiEndgame.h"
#include "ui/panels/UiMenu.h"
#include "ui/panels/UiPopUpMessageBox.h"
#include "ui/skin/PopUpUnlockItem.h"
#include "ui/skin/UiSkin.h"
#include "ui/rating/RateGamePrompt.h"
#include "ui/rating/ReviewSheet.h"
#include "ui/stuck/PopUpStuckBoard.h"

namespace game {

using nController::GameplayController;
using nGameplay::Tube;

namespace {

bool AnyBallMoving(const nGameplay::TubeContainer& container) {
  for (const Tube* tube : container.AllTubes)
    if (tube->GetObject().ActiveInHierarchy() && tube->IsBallMovingInside()) return true;
  return nGameplay::BallAnimateManager::Animating();
}

bool Showing(nUI::nUIState state) {
  auto* ui = nUI::UiController::gInstance;
  return ui && ui->currentState == state;
}

// A panel up and answering taps (not on its way out).
bool Answering(const lib::tarn::UI::BaseUI::PanelUI* panel) { return panel && panel->TakesTaps(); }

// A test ad, the consent form or a pop-up lies over the board: taps on tubes would not reach it.
bool BoardCovered() {
  const auto* overlay = nUI::nAds::AdOverlay::gInstance;
  if (overlay && (overlay->FullScreenShown() || overlay->ConsentShown())) return true;
  const auto* stuck = nUI::PopUpStuckBoard::gInstance;
  return stuck && stuck->IsShow;
}

}  // namespace

// Pop-ups first (they lie over the screens): a developer's cheat panel is closed, the
// special-level offer is taken, a question is answered OK, a newly reached item is passed by;
// then the end screen's rewards and Next, the shop's Back, the menu's Continue or Play.
bool Autoplay::AnswerScreens() {
  if (auto* cheats = nCheat::UiPopUpCheat::gInstance; Answering(cheats)) return TapButton(cheats->buttons["ClickClose"]);
  if (auto* offer = nUI::PopUpSpecialLevel::gInstance; Answering(offer)) return TapButton(offer->btnPlay);
  if (auto* box = nUI::nMessageBox::UiPopUpMessageBox::gInstance; Answering(box)) return TapButton(box->btnOk);
  if (auto* unlock = nUI::nPanel::PopUpUnlockItem::gInstance; Answering(unlock)) return TapButton(unlock->btnContinue);
  if (auto* endgame = nUI::UiEndgame::gInstance; Showing(nUI::nUIState::Endgame) && Answering(endgame)) {
    // A reward of the win (the coin wheel, a new skin) is taken without an ad before Next.
    if (eng::Object* answer = endgame->rewardChain.AnswerButton()) return TapButton(answer);
    return TapButton(endgame->btnNext);
  }
  if (auto* shop = nUI::nPanel::UiSkin::gInstance; Showing(nUI::nUIState::Skin) && Answering(shop))
    return TapButton(shop->btnBack);
  if (auto* menu = nUI::UiMenu::gInstance; Showing(nUI::nUIState::Menu) && Answering(menu)) {
    auto* gameplay = GameplayController::gInstance;
    return TapButton(gameplay && gameplay->CanContinue ? menu->btnContinue : menu->btnPlay);
  }
  return false;
}

void Autoplay::Report(const std::string& line) {
  if (report)
    report(line);
  else
    std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void Autoplay::Start() {
  StartRoutine(corouAnswerAds());
  StartRoutine(corouRun());
}

// Test ads lie over everything, whatever the level is doing: a close button is tapped as soon
// as the ad offers it, and a consent form is agreed to. The rating prompt, which opens in the
// middle of a win, is closed without a rating, and a review sheet is put off; the stuck-board
// pop-up and the calendar are closed.
eng::Routine Autoplay::corouAnswerAds() {
  while (true) {
    auto* overlay = nUI::nAds::AdOverlay::gInstance;
    bool tapped = false;
    if (overlay && overlay->CloseOffered()) {
      tapped = TapButton(overlay->btnClose);
      if (tapped) ++adsClosed_;
    } else if (overlay && overlay->ConsentShown()) {
      tapped = TapButton(overlay->btnConsent);
    } else if (nUI::nRating::ReviewSheet::IsShown()) {
      tapped = TapButton(nUI::nRating::ReviewSheet::Instance().btnNotNow);
    } else if (auto* prompt = nUI::nRating::RateGamePrompt::gInstance; Answering(prompt)) {
      tapped = TapButton(prompt->btnClose);
    } else if (auto* stuck = nUI::PopUpStuckBoard::gInstance; Answering(stuck)) {
      // Recorded solutions never reach a stuck board: the pop-up is closed and the level plays on
      // (and fails, to be skipped).
      tapped = TapButton(stuck->btnClose);
      if (tapped) {
        ++stuckBoardsAnswered_;
        const auto* gameplay = GameplayController::gInstance;
        Report("level " + std::to_string(gameplay ? gameplay->PlayingLevel : 0) + ": told the board is stuck");
      }
    } else if (auto* daily = nUI::PopUpDailyChallenge::gInstance; Answering(daily)) {
      tapped = TapButton(daily->btnClose);  // never opened by autoplay; closed should it show
    }
    // A tap takes effect on the next frame: the button is not tapped twice.
    co_await eng::WaitFrames(tapped ? 3 : 1);
  }
}

eng::Routine Autoplay::corouRun() {
  for (int i = 0; i < levels; ++i) co_await corouPlayOne();
  finished_ = true;
  Report("autoplay: " + std::to_string(won_) + " won, " + std::to_string(failed_) + " failed");
  if (onFinished) onFinished(won_, failed_);
}

eng::Routine Autoplay::corouReachLevel(bool& reached) {
  const long startFrame = eng::Time::FrameCount();
  reached = false;
  while (eng::Time::FrameCount() - startFrame <= maxFramesPerLevel) {
    auto* gameplay = GameplayController::gInstance;
    // A developer's cheat panel over the board is closed first (AnswerScreens).
    const bool cheatsUp = Answering(nCheat::UiPopUpCheat::gInstance);
    if (gameplay && gameplay->IsPlaying && Showing(nUI::nUIState::Ingame) && !cheatsUp) {
      reached = true;
      co_return;
    }
    // A tapped button takes effect on the next frame; give the screen time to change.
    co_await eng::WaitFrames(AnswerScreens() ? 10 : 1);
  }
}

eng::Routine Autoplay::corouPlayOne() {
  bool reached = false;
  co_await corouReachLevel(reached);
  auto* gameplay = GameplayController::gInstance;
  auto* container = nGameplay::TubeContainer::gInstance;
  if (!reached || !gameplay || !container) {
    ++failed_;
    Report("level ?: failed (no level to play)");
    co_return;
  }
  const int level = gameplay->PlayingLevel;
  const auto steps = gameplay->CurrentLevelData.steps;
  const std::string puzzle = gameplay->CurrentLevelData.puzzle_id;
  const long startFrame = eng::Time::FrameCount();
  auto timedOut = [&] { return eng::Time::FrameCount() - startFrame > maxFramesPerLevel; };
  int played = 0;
  for (const auto& step : steps) {
    if (!gameplay->IsPlaying || timedOut() || step.size() != 2) break;
    const int from = step[0], to = step[1];
    if (from < 0 || to < 0 || size_t(from) >= container->AllTubes.size() || size_t(to) >= container->AllTubes.size())
      break;
    // A tube whose balls are still flying refuses to be picked up: wait for the board to rest.
    co_await eng::WaitUntil([&] { return (!AnyBallMoving(*container) && !BoardCovered()) || timedOut(); });
    TapTube(*container->AllTubes[size_t(from)]);
    co_await eng::WaitFrames(2);
    TapTube(*container->AllTubes[size_t(to)]);
    co_await eng::WaitFrames(2);
    ++played;
  }
  co_await eng::WaitUntil([&] { return gameplay->IsWin || !AnyBallMoving(*container) || timedOut(); });
  co_await eng::WaitFrames(2);  // the last landing checks for the win
  const std::string name = "level " + std::to_string(level) + " (" + puzzle + "): ";
  if (gameplay->IsWin) {
    ++won_;
    Report(name + "won in " + std::to_string(played) + " moves");
    // The win goes on to its end-of-level screen before the next level is asked for.
    co_await eng::WaitUntil([&] { return Showing(nUI::nUIState::Endgame) || timedOut(); });
  } else {
    ++failed_;
    Report(name + "failed after " + std::to_string(played) + " moves, skipped");
    gameplay->ForceNextLevel();  // the game's own skip, without the ad a player is asked for
    // The skipped board still accepts taps until the next one starts loading.
    co_await eng::WaitUntil([&] { return !gameplay->IsPlaying || timedOut(); });
  }
}

}  // namespace game
