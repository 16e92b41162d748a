#include "app/game/Autoplay.h"

#include <cstdio>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/present/Input.h"
#include "gameplay/Ball.h"
#include "gameplay/BallAnimateManager.h"
#include "gameplay/GameplayController.h"
#include "gameplay/Tube.h"
#include "gameplay/TubeContainer.h"
#include "levels/GameController.h"
#include "playerdata/PersistentData.h"

namespace game {

using nController::GameplayController;
using nGameplay::Tube;

namespace {

bool AnyBallMoving(const nGameplay::TubeContainer& container) {
  for (const Tube* tube : container.AllTubes)
    if (tube->GetObject().ActiveInHierarchy() && tube->IsBallMovingInside()) return true;
  return nGameplay::BallAnimateManager::Animating();
}

void TapTube(const Tube& tube) {
  const eng::Bounds bounds = tube.collider ? tube.collider->WorldBounds() : eng::Bounds{tube.GetTransform().Position(), {}};
  eng::Input::InjectTapWorld(bounds.center.xy());
}

}  // namespace

void Autoplay::Report(const std::string& line) {
  if (report)
    report(line);
  else
    std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void Autoplay::Start() { StartRoutine(corouRun()); }

eng::Routine Autoplay::corouRun() {
  for (int i = 0; i < levels; ++i) co_await corouPlayOne(i);
  finished_ = true;
  Report("autoplay: " + std::to_string(won_) + " won, " + std::to_string(failed_) + " failed");
  if (onFinished) onFinished(won_, failed_);
}

eng::Routine Autoplay::corouPlayOne(int index) {
  (void)index;
  auto* gameplay = GameplayController::gInstance;
  auto* container = nGameplay::TubeContainer::gInstance;
  if (!gameplay || !container) {
    ++failed_;
    Report("level ?: failed (no board)");
    co_return;
  }
  const int level = nController::PersistentData::PlayingLevel().Value() + 1;
  // Shared flags: the callbacks outlive this routine if it is stopped early.
  auto endedFlag = std::make_shared<bool>(false);
  auto playingFlag = std::make_shared<bool>(false);
  nController::GameController::onEndGame = [endedFlag] { *endedFlag = true; };
  gameplay->onPlay = [playingFlag] { *playingFlag = true; };
  const bool& ended = *endedFlag;
  const bool& playing = *playingFlag;
  nController::GameController::PlayNormalLevel();

  const long startFrame = eng::Time::FrameCount();
  auto timedOut = [&] { return eng::Time::FrameCount() - startFrame > maxFramesPerLevel; };
  co_await eng::WaitUntil([&] { return playing || timedOut(); });

  const auto steps = gameplay->CurrentLevelData.steps;
  const std::string puzzle = gameplay->CurrentLevelData.puzzle_id;
  int played = 0;
  for (const auto& step : steps) {
    if (!playing || timedOut() || step.size() != 2) break;
    const int from = step[0], to = step[1];
    if (from < 0 || to < 0 || size_t(from) >= container->AllTubes.size() || size_t(to) >= container->AllTubes.size())
      break;
    // A tube whose balls are still flying refuses to be picked up: wait for the board to rest.
    co_await eng::WaitUntil([&] { return !AnyBallMoving(*container) || timedOut(); });
    TapTube(*container->AllTubes[size_t(from)]);
    co_await eng::WaitFrames(2);
    TapTube(*container->AllTubes[size_t(to)]);
    co_await eng::WaitFrames(2);
    ++played;
  }
  co_await eng::WaitUntil([&] { return ended || timedOut(); });
  gameplay->onPlay = nullptr;
  nController::GameController::onEndGame = nullptr;
  const bool won = ended && gameplay->IsWin;
  if (won) {
    ++won_;
    Report("level " + std::to_string(level) + " (" + puzzle + "): won in " + std::to_string(played) + " moves");
  } else {
    ++failed_;
    Report("level " + std::to_string(level) + " (" + puzzle + "): failed after " + std::to_string(played) + " moves");
    // Move on all the same, so one broken level does not stop the run.
    if (nController::PersistentData::PlayingLevel().Value() + 1 == level)
      nController::PersistentData::PlayingLevel().Value(level);
  }
}

}  // namespace game
