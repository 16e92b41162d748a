#pragma once
// The base of every screen and pop-up: everything visible lies under `panelGroup`, switched on
// to show and off to hide. A screen names the UI state it shows (ScreenState) and registers
// with the UI controller above it when it wakes, so a new screen is one more panel and no
// branch in the controller.
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "ui/panels/UiState.h"

namespace lib::tarn::UI::BaseUI {

class PanelUI : public eng::Component {
 public:
  eng::Object* panelGroup = nullptr;
  bool IsShow = false;

  eng::Signal<> onShow;  // showing starts
  eng::Signal<> onHide;  // hiding starts

  virtual void SShow();
  virtual void HHide();
  void EnablePanel();
  void DisablePanel();

  // The screen state this panel shows; none for a pop-up.
  virtual std::optional<nUI::nUIState> ScreenState() const { return std::nullopt; }

  void Awake() override;
  void OnDestroy() override;

 protected:
  // Builds the panel's content under `panelGroup` (called once when the panel wakes).
  virtual void Build() {}
  // Called after the panel has been switched on.
  virtual void OnShown() {}
};

}  // namespace lib::tarn::UI::BaseUI
