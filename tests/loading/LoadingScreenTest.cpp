// The loading screen over the real game: the game scene built behind it over several frames,
// the bar, the wait for both, the fade, "firstTimeLoad", and the game flow held back until the
// scene is complete.
#include <algorithm>
#include <string>

#include "app/game/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/present/Capture.h"
#include "engine/present/ui/CanvasGroup.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "levels/flow/GameController.h"
#include "tests/loading/LoadingFixture.h"

using namespace testing_loading;
using nLoading::LoadUiAsync;

namespace {

lib::tarn::PersistentDataObject::PrefsValue<bool> FirstTimeLoad() { return {"firstTimeLoad", true}; }

// The frames (counted from the first) at which each part of the loading first happened.
struct LoadingTimeline {
  int sceneLoaded = -1;
  int barFull = -1;
  int fadeStarted = -1;
  int screenGone = -1;
  int buildingFrames = 0;
};

// Steps the game frame by frame until the loading screen has gone (at most `maxFrames`).
LoadingTimeline Follow(int maxFrames = 900) {
  LoadingTimeline t;
  for (int frame = 1; frame <= maxFrames && t.screenGone < 0; ++frame) {
    eng::FrameRunner::Run(1);
    if (eng::GetWorld().IsSceneBuilding()) ++t.buildingFrames;
    if (t.sceneLoaded < 0 && game::IsGameSceneLoaded()) t.sceneLoaded = frame;
    if (auto* screen = LoadUiAsync::gInstance) {
      if (t.barFull < 0 && screen->IsBarFull()) t.barFull = frame;
      if (t.fadeStarted < 0 && screen->IsFading()) t.fadeStarted = frame;
    } else {
      t.screenGone = frame;
    }
  }
  return t;
}

// The game scene as Boot builds it, after a long pause first: a load slower than the bar.
eng::Routine SlowGameScene(int framesFirst) {
  co_await eng::WaitFrames(framesFirst);
  co_await game::BuildGameScene(game::LoadedGameScene(), true);
}

struct PaceCase {
  const char* name;
  int extraSceneFrames;  // 0: the scene as it loads in the game, faster than the bar
};

class LoadingPaceTest : public LoadingTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(LoadingPaceTest, TheScreenLeavesOnlyOnceTheBarIsFullAndTheSceneHasLoaded) {
  StartLoading();
  if (const int extra = GetParam().extraSceneFrames; extra > 0)
    eng::GetWorld().RegisterSceneRoutine(LoadUiAsync::kGameSceneName,
                                         [extra](eng::Scene&) { return SlowGameScene(extra); });
  const LoadingTimeline t = Follow();
  ASSERT_GT(t.screenGone, 0) << "the loading screen never went";
  ASSERT_GT(t.sceneLoaded, 0);
  ASSERT_GT(t.barFull, 0);
  if (GetParam().extraSceneFrames == 0)
    EXPECT_LT(t.sceneLoaded, t.barFull) << "the game scene loads faster than the bar fills";
  else
    EXPECT_GT(t.sceneLoaded, t.barFull);
  const int bothDone = std::max(t.sceneLoaded, t.barFull);
  EXPECT_GT(t.fadeStarted, bothDone);
  EXPECT_LE(t.fadeStarted, bothDone + 3) << "the fade follows within a frame or two";
  EXPECT_FALSE(FirstTimeLoad().Value());
}

INSTANTIATE_TEST_SUITE_P(Loads, LoadingPaceTest,
                         ::testing::Values(PaceCase{"SceneFasterThanTheBar", 0}, PaceCase{"SceneSlowerThanTheBar", 150}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingTest, TheBarFillsAboutASecondAtOneStepPerFrameAndMayPassFull) {
  StartLoading();
  float last = 0;
  int steps = 0;
  while (screen() && !screen()->IsBarFull() && steps < 1000) {
    Step();
    const float progress = screen()->Progress();
    const float step = progress - last;
    if (step > 0) {
      ++steps;
      // 0.01 × a factor from 0.33 to 3.
      EXPECT_GE(step, 0.0033f - 1e-5f);
      EXPECT_LT(step, 0.03f + 1e-5f);
    }
    last = progress;
  }
  ASSERT_TRUE(screen() && screen()->IsBarFull());
  // Sixty steps on average; well inside the range a fair draw can give.
  EXPECT_GT(steps, 20);
  EXPECT_LT(steps, 200);
  EXPECT_LT(screen()->Progress(), 1.03f);
  EXPECT_FLOAT_EQ(screen()->fill->FillAmount(), 1.0f) << "the drawn bar stops at full";
}

TEST_F(LoadingTest, TheSceneIsBuiltOverSeveralFramesWhileTheBarDraws) {
  StartLoading();
  int buildingFrames = 0;
  float fillAtFirstBuildFrame = -1;
  for (int frame = 0; frame < 60 && !game::IsGameSceneLoaded(); ++frame) {
    Step();
    if (!eng::GetWorld().IsSceneBuilding()) continue;
    ++buildingFrames;
    // Nothing of the game is awake yet, and the frame on screen is the loading screen's.
    auto* menu = eng::GetWorld().Find("UiMenu");
    if (menu) {
      EXPECT_FALSE(menu->ActiveInHierarchy());
    }
    EXPECT_EQ(nController::GameController::gInstance, nullptr);
    if (fillAtFirstBuildFrame < 0) fillAtFirstBuildFrame = screen()->fill->FillAmount();
    const eng::Rect bar = eng::RequireRect(screen()->fill->GetObject()).ScreenRect();
    const float filledWidth = bar.w * screen()->fill->FillAmount();
    if (filledWidth < 8) continue;
    const eng::Image shot = eng::Capture::ReadScreen();
    const eng::Pixel inFill = shot.At(int(bar.x + filledWidth / 2), int(bar.y + bar.h / 2));
    EXPECT_GT(inFill.g, 150) << "the bar's fill is on screen at frame " << frame;
    EXPECT_GT(inFill.g, inFill.b + 50);
  }
  EXPECT_GE(buildingFrames, 3) << "the scene is built a piece per frame";
  EXPECT_TRUE(game::IsGameSceneLoaded());
  EXPECT_GT(screen()->fill->FillAmount(), fillAtFirstBuildFrame) << "the bar moved while the scene was built";
}

TEST_F(LoadingTest, FirstTimeLoadGoesFalseAfterTheFirstLoadAndStaysFalse) {
  ASSERT_FALSE(FirstTimeLoad().HasKey());
  StartLoading();
  while (!game::IsGameSceneLoaded()) {
    EXPECT_TRUE(FirstTimeLoad().Value()) << "not before the scene has loaded";
    Step();
  }
  ASSERT_TRUE(WaitUntilLoaded());
  EXPECT_FALSE(FirstTimeLoad().Value());

  RestartProcess();
  StartLoading();
  for (int frame = 0; frame < 600 && !game::IsLoaded(); ++frame) {
    EXPECT_FALSE(FirstTimeLoad().Value()) << "frame " << frame;
    Step();
  }
  EXPECT_TRUE(game::IsLoaded());
  EXPECT_FALSE(FirstTimeLoad().Value());
}

struct FadeCase {
  const char* name;
  float timeScale;
};

class LoadingFadeTest : public LoadingTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(LoadingFadeTest, TheScreenFadesOutOverAFifthOfASecondThenIsDestroyed) {
  StartLoading();
  eng::Time::SetTimeScale(GetParam().timeScale);
  for (int frame = 0; frame < 600 && screen() && !screen()->IsFading(); ++frame) Step();
  ASSERT_TRUE(screen() && screen()->IsFading());
  eng::CanvasGroup& group = *screen()->canvasGroup;
  const eng::Ref<eng::Object> object(&screen()->GetObject());
  // The fade's first step runs in the frame it starts.
  float alpha = group.Alpha();
  EXPECT_GT(alpha, 0.5f);
  for (int frame = 0; frame < 6; ++frame) {  // 0.1 s
    Step();
    ASSERT_TRUE(object) << "gone before the fade ended";
    EXPECT_LT(group.Alpha(), alpha);
    alpha = group.Alpha();
  }
  EXPECT_GT(alpha, 0.0f);
  Step(7);  // past 0.2 s, and the destroy at the end of the frame
  EXPECT_FALSE(object) << "the loading screen is destroyed once faded";
  EXPECT_EQ(screen(), nullptr);
  EXPECT_EQ(eng::GetWorld().Find("LoadingScreen"), nullptr);
  EXPECT_TRUE(game::IsLoaded());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, LoadingFadeTest,
                         ::testing::Values(FadeCase{"Running", 1}, FadeCase{"Paused", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingTest, AFailedLoadIsLoggedTheScreenStillGoesAndTheFirstLoadIsStillToCome) {
  eng::LogCapture log;
  StartLoading();
  screen()->sceneName = "NoSuchScene";
  const LoadingTimeline t = Follow();
  EXPECT_GT(t.screenGone, 0) << "the loading screen never went";
  EXPECT_TRUE(log.ContainsFragment("The game scene did not load: Scene not found: NoSuchScene"));
  EXPECT_TRUE(FirstTimeLoad().Value());
}

TEST_F(LoadingTest, TheGameFlowStartsOnlyOnceTheSceneIsComplete) {
  eng::LogCapture log;
  StartLoading();
  for (int frame = 0; frame < 60 && !game::IsGameSceneLoaded(); ++frame) {
    Step();
    if (game::IsGameSceneLoaded()) break;  // it woke at the end of this frame
    ASSERT_FALSE(log.Contains("Initialization")) << "start-up ran before the scene was complete, frame " << frame;
    ASSERT_FALSE(log.ContainsFragment("Load Level")) << "a level loaded before the scene was complete";
    ASSERT_EQ(nController::GameController::gInstance, nullptr);
  }
  ASSERT_TRUE(game::IsGameSceneLoaded());
  game::GameScene& scene = game::LoadedGameScene();
  ASSERT_NE(scene.gameplay, nullptr);
  ASSERT_NE(scene.container, nullptr);
  EXPECT_FALSE(scene.container->AllTubes.empty()) << "the tube pool is ready as the scene wakes";
  // A new player is sent to level 1 as the scene wakes, behind the loading screen.
  ASSERT_TRUE(game_->RunUntil([&log] { return log.ContainsFragment("Load Level: main_0001"); }, 10));
  EXPECT_TRUE(game::IsLoadingScreenShown());
}

}  // namespace
