#pragma once
// The rules of the one alert on screen, for any view that draws dialogs:
//
//   - there is at most one current alert; a new one replaces it at once, and the replaced
//     alert's callbacks never run;
//   - a button answers once: the alert closes first, then that button's callback runs (so the
//     callback may open the next alert, which stays);
//   - a tap outside closes the alert only when it was opened with touchOutSide, and calls no
//     button's callback; otherwise the tap does nothing;
//   - DismissCurrentAlert closes it without any callback.
//
// A view derives from AlertBridge, draws in OnAlertShown / OnAlertHidden, and reports taps
// with Answer and TapOutside. The toast stays the view's own (ShowToast).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "framework/popup/NativePopup.h"

namespace Vantor {

enum class AlertKind { Info, Confirm, Neutral };
// What a button stands for, for its look: accept/yes/ok, neutral, decline/no.
enum class AlertButtonRole { Positive, Neutral, Negative };

struct AlertButton {
  std::string label;
  AlertButtonRole role = AlertButtonRole::Positive;
  PopupCallback onClick;
};

struct Alert {
  AlertKind kind = AlertKind::Info;
  std::string title;
  std::string message;
  // In the order of the call's arguments: ok; yes, no; accept, neutral, decline.
  std::vector<AlertButton> buttons;
  bool touchOutSide = false;
};

class AlertBridge : public MobileNative {
 public:
  void ShowDialogInfo(const std::string& title, const std::string& message, const std::string& okLabel,
                      PopupCallback onOk, bool touchOutSide) override;
  void ShowDialogConfirm(const std::string& title, const std::string& message, const std::string& yesLabel,
                         const std::string& noLabel, PopupCallback onYes, PopupCallback onNo,
                         bool touchOutSide) override;
  void ShowDialogNeutral(const std::string& title, const std::string& message, const std::string& acceptLabel,
                         const std::string& neutralLabel, const std::string& declineLabel, PopupCallback onAccept,
                         PopupCallback onNeutral, PopupCallback onDecline, bool touchOutSide) override;
  void DismissCurrentAlert() override;

  // Opens `alert` as the current one (replacing any).
  void Open(Alert alert);
  // The button at `index` of the current alert was tapped: closes it, then runs its callback.
  // False (nothing happens) without a current alert or with no such button.
  bool Answer(size_t index);
  // A tap outside the dialog: closes it when it allows that. True when it closed.
  bool TapOutside();

  bool HasAlert() const { return current_.has_value(); }
  // The current alert, or null.
  const Alert* CurrentAlert() const { return current_ ? &*current_ : nullptr; }

 protected:
  // `alert` is now the current one (a replaced alert gets no OnAlertHidden first).
  virtual void OnAlertShown(const Alert& alert) = 0;
  // The current alert closed (answered, tapped outside or dismissed); none is current now.
  virtual void OnAlertHidden() = 0;

 private:
  void Close();
  std::optional<Alert> current_;
};

}  // namespace Vantor
