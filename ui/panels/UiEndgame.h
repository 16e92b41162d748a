#pragma once
// The end-of-level screen: three stars and a cheer (one of four, at random), the level just
// done, the place of the unlock progress and Next. Its middle stays open so the win's confetti
// shows through. Next appears by a delayed sequence: 1 s after the screen shows, the
// AnimateProgress steps run one after another (the unlock progress first), then, once every
// reward of the win has opened and closed in turn, Next is switched on and grows from nothing
// with a soft overshoot.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/present/ui/UIText.h"
#include "services/localization/LocalizedLabel.h"
#include "ui/panels/EndgameRewardChain.h"
#include "ui/panels/PanelUI.h"

namespace nUI::nUnlockProgress {
class UiUnlockProgressController;
}

namespace nUI {

class UiEndgame : public lib::tarn::UI::BaseUI::PanelUI {
 public:
  static inline UiEndgame* gInstance = nullptr;
  static constexpr float kNextDelay = 1.0f;      // seconds before the progress steps
  static constexpr float kNextGrowSeconds = 0.5f;

  // The cheers, one picked at random each time the screen shows.
  std::vector<std::string> randomText = {"TextPerfect.Awesome", "TextPerfect.Excellent", "TextPerfect.Fantastic",
                                         "TextPerfect.Great"};
  eng::UIText* txtPerfect = nullptr;
  nLocalization::LocalizedLabel* lblPerfect = nullptr;  // shows the cheer in txtPerfect
  eng::UIText* txtLevel = nullptr;
  nLocalization::LocalizedLabel* lblLevel = nullptr;    // "Level N", the level just done
  eng::Object* groupUI = nullptr;        // everything but the coin counter
  eng::Object* btnNext = nullptr;        // named "BtnNext"
  eng::Object* coinSlot = nullptr;       // the coin counter goes here (top left)
  eng::Object* progressSlot = nullptr;   // the unlock progress goes here
  nUnlockProgress::UiUnlockProgressController* unlockProgress = nullptr;

  // Run in order before Next appears; each step's routine is awaited to its end. The first
  // fills the unlock progress.
  std::vector<std::function<eng::Routine()>> AnimateProgress;
  // The rewards of this win, one after another; Next appears once the chain is idle.
  EndgameRewardChain rewardChain;

  eng::Signal<> onClickNext;

  std::optional<nUIState> ScreenState() const override { return nUIState::Endgame; }
  void OnDestroy() override;
  void HHide() override;

  void ClickNextLevel() { onClickNext.Raise(); }
  void ShowGroupUI(bool show);
  // The cheer's key on show now.
  const std::string& PerfectKey() const;
  // Next has appeared (switched on by the delayed sequence).
  bool NextShown() const { return IsShow && btnNext && btnNext->ActiveInHierarchy(); }

 protected:
  void Build() override;
  // Picks the cheer, shows the level just done and the unlock progress of the level now
  // stored, and starts the delayed sequence.
  void OnShown() override;

 private:
  eng::Routine corouShowNext();

  eng::RoutineHandle sequence_;
};

}  // namespace nUI
