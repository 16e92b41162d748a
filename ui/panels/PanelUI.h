#pragma once
// The base of every screen and pop-up: everything visible lies under `panelGroup`, switched on
// to show and off once hidden. Its show and hide animations are the TweenAnimations below the
// panel with the ids "show" and "hide", collected after Build (InitTween) and played as one
// group each; a panel with no tweens shows and hides at once. A screen names the UI state it
// shows (ScreenState) and registers with the UI controller above it when it wakes, so a new
// screen is one more panel and no branch in the controller.
//
// A panel stops taking taps the moment its hide starts (a CanvasGroup on the panel's object is
// made non-interactable and see-through for taps), so a quick second tap on a leaving screen
// reaches nothing of it.
#include <functional>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "engine/present/ui/CanvasGroup.h"
#include "ui/panels/UiState.h"
#include "ui/toolkit/UITweenManager2.h"

namespace lib::tarn::UI::BaseUI {

class PanelUI : public eng::Component {
 public:
  static constexpr const char* SHOW_TWEEN_ID = "show";
  static constexpr const char* HIDE_TWEEN_ID = "hide";

  eng::Object* panelGroup = nullptr;
  bool IsShow = false;
  Tween::UITweenManager2 tmShow;
  Tween::UITweenManager2 tmHide;

  // Single callbacks the UI controller uses to chain screens; called before the signals.
  std::function<void()> onShowDoneFixedTransition;
  std::function<void()> onHideDoneFixedTransision;

  eng::Signal<> onShow;      // showing starts
  eng::Signal<> onShowDone;  // the show animation ended
  eng::Signal<> onHide;      // hiding starts
  eng::Signal<> onHideDone;  // the hide animation ended (the panel is about to switch off)

  virtual void SShow();
  virtual void HHide();
  virtual void OnShowDone();
  virtual void OnHideDone();
  void EnablePanel();
  void DisablePanel();
  // Collects the show and hide tweens below the panel again (after adding some).
  void InitTween();

  // The panel answers taps: shown or showing, not hiding.
  bool TakesTaps() const;

  // The screen state this panel shows; none for a pop-up.
  virtual std::optional<nUI::nUIState> ScreenState() const { return std::nullopt; }

  void Awake() override;
  void OnDestroy() override;

 protected:
  // Builds the panel's content under `panelGroup` (called once when the panel wakes).
  virtual void Build() {}
  // Called after the panel has been switched on, before its show animation plays.
  virtual void OnShown() {}

 private:
  void SetTakesTaps(bool takes);

  eng::CanvasGroup* inputGroup_ = nullptr;
};

}  // namespace lib::tarn::UI::BaseUI
