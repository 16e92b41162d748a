#pragma once
// Tests that only want past the end screen take the rewards a win reaches (the coin wheel, a
// new skin) the way a player who watches no ad would: by the button that answers each one.
#include "app/game/HeadlessGame.h"
#include "ui/panels/UiEndgame.h"

namespace test {

// Taps the answer of the reward that is open on the end screen, if one is; true when it tapped.
inline bool TakeEndScreenReward(game::HeadlessGame& game) {
  auto* endgame = nUI::UiEndgame::gInstance;
  eng::Object* answer = endgame ? endgame->rewardChain.AnswerButton() : nullptr;
  return answer && game.TapButton(answer);
}

// Whether the end screen offers Next, taking any reward that stands before it.
inline bool EndScreenOffersNext(game::HeadlessGame& game) {
  TakeEndScreenReward(game);
  return nUI::UiEndgame::gInstance && nUI::UiEndgame::gInstance->NextShown();
}

}  // namespace test
