#pragma once
// The game's dialog: a card in the middle of the screen with a title, a message and one to
// three buttons, over a dimmed backdrop that keeps taps from the game below. It is the bridge
// NativePopup talks to (AlertBridge holds the rules of the one alert on screen); a tap on a
// button answers that button, a tap on the backdrop is the tap outside the dialog.
//
// Buttons: one (ok) in the middle; two (yes, no) side by side with yes on the right; three
// (accept, neutral, decline) stacked, accept on top. ButtonAt(i) is the call's i-th button
// wherever it is drawn. Toasts go to the ToastView given in `toast`.
#include <array>
#include <cstddef>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/present/ui/CanvasGroup.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIText.h"
#include "framework/popup/AlertBridge.h"

namespace nUI {

class ToastView;

class PopupDialogView : public eng::Component, public Vantor::AlertBridge {
 public:
  static inline PopupDialogView* gInstance = nullptr;
  static constexpr int kSortOrder = 900;  // above every screen of the game
  static constexpr float kShowSeconds = 0.28f;
  static constexpr float kHideSeconds = 0.16f;
  static constexpr size_t kMaxButtons = 3;

  eng::Ref<ToastView> toast;

  void ShowToast(const std::string& message, Vantor::ToastStyle style) override;

  // The dialog is on screen (coming in, up, or still leaving).
  bool IsVisible() const { return root_ && root_->ActiveSelf(); }
  eng::Object* Backdrop() const { return backdrop_; }
  eng::Object* Panel() const { return panel_; }
  // The i-th button of the current alert, or null.
  eng::Object* ButtonAt(size_t index) const;
  const eng::UIText* Title() const { return title_; }
  const eng::UIText* Message() const { return message_; }
  std::string ButtonLabel(size_t index) const;

  void Awake() override;
  void OnDestroy() override;

 protected:
  void OnAlertShown(const Vantor::Alert& alert) override;
  void OnAlertHidden() override;

 private:
  struct ButtonView {
    eng::Object* object = nullptr;
    eng::UIImage* face = nullptr;
    eng::UIText* label = nullptr;
    Vantor::AlertButtonRole role = Vantor::AlertButtonRole::Positive;
  };

  void Build();
  ButtonView BuildButton(size_t index);
  void Layout(const Vantor::Alert& alert);
  // Places the buttons from `top` (canvas units below the card's top); answers the height used.
  float LayoutButtons(const Vantor::Alert& alert, float top);
  void StyleButton(ButtonView& button, Vantor::AlertButtonRole role);
  void RepaintIfScaled();
  float CanvasScale() const;
  void PlayShow();
  void PlayHide();

  eng::Object* root_ = nullptr;
  eng::CanvasGroup* rootGroup_ = nullptr;
  eng::Object* backdrop_ = nullptr;
  eng::UIImage* backdropImage_ = nullptr;
  eng::Object* panel_ = nullptr;
  eng::CanvasGroup* panelGroup_ = nullptr;
  eng::UIImage* card_ = nullptr;
  eng::UIText* title_ = nullptr;
  eng::UIText* message_ = nullptr;
  std::array<ButtonView, kMaxButtons> buttons_{};
  size_t buttonCount_ = 0;
  float artScale_ = 0;
};

}  // namespace nUI
