#pragma once
// The game's one toast: a short line of text in a dark pill near the bottom of the screen, over
// everything else, that leaves by itself. Show(text, seconds) is the plain call for any part of
// the game (NativePopup's toasts, the game's notifications); a toast shown while another is up
// takes its place at once and runs its own full time.
//
// Time is real time, so a paused game (time scale 0) still sees its toasts go. The toast never
// takes a tap: whatever is under it still gets it.
#include <string>

#include "engine/core/Object.h"
#include "engine/present/ui/CanvasGroup.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIText.h"

namespace nUI {

class ToastView : public eng::Component {
 public:
  static inline ToastView* gInstance = nullptr;
  static constexpr int kSortOrder = 1000;  // above the dialog
  static constexpr float kFadeInSeconds = 0.2f;
  static constexpr float kFadeOutSeconds = 0.25f;
  static constexpr float kBottom = 230;       // canvas units from the bottom edge
  static constexpr float kMaxTextWidth = 840;  // wider texts wrap

  void Show(const std::string& text, float seconds);
  // Starts leaving now (nothing when no toast is up).
  void Hide();

  // The text is up and its time is not over (false once it starts leaving).
  bool IsShowing() const { return showing_; }
  // Anything of it is on screen, leaving included.
  bool IsVisible() const { return toast_ && toast_->ActiveSelf(); }
  const std::string& Text() const { return text_; }
  float SecondsLeft() const { return showing_ ? secondsLeft_ : 0; }
  eng::Object* ToastObject() const { return toast_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  void Layout();
  float CanvasScale() const;

  eng::Object* toast_ = nullptr;
  eng::CanvasGroup* group_ = nullptr;
  eng::UIImage* card_ = nullptr;
  eng::UIText* label_ = nullptr;
  float cardScale_ = 0;
  std::string text_;
  bool showing_ = false;
  float secondsLeft_ = 0;
};

}  // namespace nUI
