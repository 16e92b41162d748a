// What the browser test reads from the page: the screen shown ("Loading" while the loading
// screen is up), the level and its state, where the tubes and the buttons are on the canvas (in
// canvas pixels), and the level's recorded steps, so that the test taps real pointer events at
// real places and never guesses pixels.
// The page exposes it only when its address asks for the test hook.
#include <emscripten.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/present/Application.h"
#include "engine/present/Camera.h"
#include "engine/present/Display.h"
#include "engine/present/ui/UIRect.h"
#include "gameplay/BallAnimateManager.h"
#include "gameplay/GameplayController.h"
#include "gameplay/Tube.h"
#include "gameplay/TubeContainer.h"
#include "ui/loading/LoadUiAsync.h"
#include "ui/panels/UiController.h"
#include "ui/panels/UiEndgame.h"
#include "ui/panels/UiMenu.h"

namespace {

using nlohmann::json;

json RectJson(const eng::Rect& r) { return json::array({r.x, r.y, r.w, r.h}); }

// A button's place on the canvas; null when it is not shown.
json ButtonJson(const eng::Object* button) {
  if (!button || !button->ActiveInHierarchy()) return nullptr;
  const auto* rect = button->GetComponent<eng::UIRect>();
  return rect ? RectJson(rect->ScreenRect()) : json(nullptr);
}

eng::Rect TubeScreenRect(const nGameplay::Tube& tube, const eng::Camera& camera) {
  const eng::Bounds bounds =
      tube.collider ? tube.collider->WorldBounds() : eng::Bounds{tube.GetTransform().Position(), {}};
  const eng::Vec2 a = camera.WorldToScreen(bounds.Min());
  const eng::Vec2 b = camera.WorldToScreen(bounds.center + bounds.extents);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

json TubesJson() {
  json tubes = json::array();
  auto* container = nGameplay::TubeContainer::gInstance;
  const eng::Camera* camera = eng::Camera::Main();
  if (!container || !camera) return tubes;
  for (const nGameplay::Tube* tube : container->AllTubes) {
    if (!tube->GetObject().ActiveInHierarchy()) {
      tubes.push_back(nullptr);
      continue;
    }
    tubes.push_back(RectJson(TubeScreenRect(*tube, *camera)));
  }
  return tubes;
}

bool BoardMoving() {
  auto* container = nGameplay::TubeContainer::gInstance;
  if (container)
    for (const nGameplay::Tube* tube : container->AllTubes)
      if (tube->GetObject().ActiveInHierarchy() && tube->IsBallMovingInside()) return true;
  return nGameplay::BallAnimateManager::Animating();
}

json StateJson() {
  json state;
  state["frame"] = eng::Time::FrameCount();
  state["frameWorkMs"] = eng::Application::RecentFrameWorkMilliseconds();
  state["paused"] = eng::Engine::Get().IsPaused();
  state["canvas"] = json::array({eng::Display::Width(), eng::Display::Height()});
  auto* ui = nUI::UiController::gInstance;
  // The loading screen covers everything and takes every tap until it has gone.
  if (nLoading::LoadUiAsync::gInstance)
    state["screen"] = "Loading";
  else
    state["screen"] = ui ? nUI::ToString(ui->currentState) : "None";
  if (auto* gameplay = nController::GameplayController::gInstance) {
    state["level"] = gameplay->PlayingLevel;
    state["playing"] = gameplay->IsPlaying;
    state["won"] = gameplay->IsWin;
    state["steps"] = gameplay->CurrentLevelData.steps;
  }
  state["moving"] = BoardMoving();
  state["tubes"] = TubesJson();
  json buttons;
  if (auto* menu = nUI::UiMenu::gInstance) {
    buttons["play"] = ButtonJson(menu->btnPlay);
    state["menuLevelText"] = menu->LevelLine();
  }
  if (auto* endgame = nUI::UiEndgame::gInstance) {
    buttons["next"] = ButtonJson(endgame->btnNext);
    // The button that takes the open reward of the win without an ad (the wheel's base coins, a
    // new skin's Continue), while one stands before Next.
    buttons["reward"] = ButtonJson(endgame->rewardChain.AnswerButton());
  }
  state["buttons"] = buttons;
  return state;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* tubesort_test_state() {
  static std::string text;
  text = StateJson().dump();
  return text.c_str();
}
