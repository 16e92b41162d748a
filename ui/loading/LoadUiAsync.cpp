#include "ui/loading/LoadUiAsync.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/present/ui/CanvasGroup.h"
#include "engine/present/ui/UIImage.h"
#include "services/localization/LocalizationController.h"
#include "ui/loading/LoadingScreenArt.h"

namespace nLoading {

void LoadUiAsync::Awake() {
  if (!gInstance) gInstance = this;
  nLocalization::LocalizationController::InitLocalization();
}

void LoadUiAsync::Start() { StartRoutine(corouLoad()); }

void LoadUiAsync::OnDestroy() {
  if (gInstance == this) gInstance = nullptr;
}

eng::Routine LoadUiAsync::corouLoad() {
  auto& world = GetObject().GetWorld();
  world.KeepAcrossScenes(GetObject());
  co_await eng::NextFrame();

  load_ = world.LoadSceneAsync(sceneName);
  co_await corouProgress();
  while (!load_->IsDone()) co_await eng::NextFrame();
  // A failed load is logged and the screen still goes, uncovering what was built.
  if (load_->Failed())
    eng::Log::Error("The game scene did not load: " + load_->Error());
  else if (firstTimeLoad.Value())
    firstTimeLoad.Value(false);
  co_await eng::NextFrame();

  FadeOutAndDestroy();
}

eng::Routine LoadUiAsync::corouProgress() {
  progress_ = 0;
  const float speed = kSpeed;
  while (progress_ < 1) {
    progress_ += speed * eng::Random::Range(kMinFactor, kMaxFactor);
    if (fill) fill->SetFillAmount(progress_);
    co_await eng::WaitRealSeconds(kStepSeconds);
  }
}

void LoadUiAsync::FadeOutAndDestroy() {
  fading_ = true;
  eng::Ref<eng::Object> object(&GetObject());
  auto done = [object] {
    if (object) object->GetWorld().Destroy(*object.Get());
  };
  if (!canvasGroup) {
    done();
    return;
  }
  // On real time, as the bar: a paused time scale never leaves the loading screen up.
  eng::DOFade(*canvasGroup, 0, kFadeSeconds).SetUpdate(true).OnComplete(done);
}

LoadUiAsync& CreateLoadingScreen() {
  auto& object = eng::GetWorld().CreateObject("LoadingScreen");
  // The component first: it settles the language as it wakes, before the title's text is built.
  auto& screen = object.AddComponent<LoadUiAsync>();
  const LoadingScreenParts parts = BuildLoadingScreenArt(object);
  screen.canvasGroup = parts.group;
  screen.fill = parts.fill;
  return screen;
}

}  // namespace nLoading
