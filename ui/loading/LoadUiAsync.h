#pragma once
// The loading screen, the first thing the game shows. When it is created it settles the
// player's language (so every screen built after it has its texts in that language); when it
// starts it keeps itself across the scene load, loads the game scene behind itself while its
// bar fills at a randomised pace, and once both are done fades out and destroys itself.
//
// The bar is decorative: about sixty steps of 0.01 × a factor drawn from 0.33..3, one step per
// 0.015 s of real time and at most one per frame (about a second at 60 frames per second). The
// screen stays until the bar is full and the scene has loaded, whichever comes last.
#include <memory>
#include <string>

#include "engine/core/Async.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "playerdata/PrefsValue.h"

namespace eng {
class CanvasGroup;
class UIImage;
}  // namespace eng

namespace nLoading {

class LoadUiAsync : public eng::Component {
 public:
  static constexpr const char* kGameSceneName = "Gameplay";
  static constexpr float kSpeed = 0.01f;
  static constexpr float kMinFactor = 0.33f;
  static constexpr float kMaxFactor = 3.0f;
  static constexpr float kStepSeconds = 0.015f;  // real time
  static constexpr float kFadeSeconds = 0.2f;

  // The loading screen while it is up; nullptr once it has gone.
  static inline LoadUiAsync* gInstance = nullptr;

  eng::CanvasGroup* canvasGroup = nullptr;  // the whole screen, faded out at the end
  eng::UIImage* fill = nullptr;             // the bar; its fill amount follows the progress
  // True until the first completed load of the game scene.
  lib::tarn::PersistentDataObject::PrefsValue<bool> firstTimeLoad{"firstTimeLoad", true};
  std::string sceneName = kGameSceneName;

  // The bar's progress (the last step may carry it above 1; the fill shows at most 1).
  float Progress() const { return progress_; }
  bool IsBarFull() const { return progress_ >= 1; }
  // The game scene has loaded (it is awake).
  bool IsSceneLoaded() const { return load_ && load_->IsDone(); }
  bool IsFading() const { return fading_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Routine corouLoad();
  eng::Routine corouProgress();
  void FadeOutAndDestroy();

  std::shared_ptr<eng::AsyncOperation> load_;
  float progress_ = 0;
  bool fading_ = false;
};

// Creates the loading screen (its canvas, the default theme's background, the logo, the title
// and the bar) on a new root object of the active scene, with its LoadUiAsync.
LoadUiAsync& CreateLoadingScreen();

}  // namespace nLoading
