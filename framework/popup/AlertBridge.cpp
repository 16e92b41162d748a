/*
 * Keeps the current alert and turns taps into callbacks. The three ShowDialog methods only arrange
 * their arguments as an Alert and pass it to Open, which stores it and tells the view to draw.
 * Each way of closing goes through Close, and only Answer runs a callback. The position of a
 * button in the list is the index the view must report.
 */
#include "framework/popup/AlertBridge.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"

namespace Vantor {

void AlertBridge::ShowDialogInfo(const std::string& title, const std::string& message, const std::string& okLabel,
                                 PopupCallback onOk, bool touchOutSide) {
  Open({AlertKind::Info, title, message, {{okLabel, AlertButtonRole::Positive, std::move(onOk)}}, touchOutSide});
}

void AlertBridge::ShowDialogConfirm(const std::string& title, const std::string& message, const std::string& yesLabel,
                                    const std::string& noLabel, PopupCallback onYes, PopupCallback onNo,
                                    bool touchOutSide) {
  Open({AlertKind::Confirm,
        title,
        message,
        {{yesLabel, AlertButtonRole::Positive, std::move(onYes)}, {noLabel, AlertButtonRole::Negative, std::move(onNo)}},
        touchOutSide});
}

void AlertBridge::ShowDialogNeutral(const std::string& title, const std::string& message,
                                    const std::string& acceptLabel, const std::string& neutralLabel,
                                    const std::string& declineLabel, PopupCallback onAccept, PopupCallback onNeutral,
                                    PopupCallback onDecline, bool touchOutSide) {
  Open({AlertKind::Neutral,
        title,
        message,
        {{acceptLabel, AlertButtonRole::Positive, std::move(onAccept)},
         {neutralLabel, AlertButtonRole::Neutral, std::move(onNeutral)},
         {declineLabel, AlertButtonRole::Negative, std::move(onDecline)}},
        touchOutSide});
}

void AlertBridge::DismissCurrentAlert() {
  // Without this check the view would be told to hide an alert that is not there.
  if (current_) Close();
}

void AlertBridge::Open(Alert alert) {
  if (current_) eng::Log::Info("NativePopup: a new alert replaces the one showing");
  current_ = std::move(alert);
  // The view receives a reference to the stored alert, which ends when the alert is closed or
  // replaced.
  OnAlertShown(*current_);
}

bool AlertBridge::Answer(size_t index) {
  // A confirm dialog has two buttons, so index 2 is refused; a second tap on an answered alert
  // fails here too.
  if (!current_ || index >= current_->buttons.size()) return false;
  // Moved out first, because Close destroys the alert together with its buttons and their
  // callbacks.
  PopupCallback callback = std::move(current_->buttons[index].onClick);
  Close();
  if (!callback) return true;
  // Exceptions end here, so a failing callback does not reach the view that reported the tap; the
  // alert is already closed by then.
  try {
    callback();
  } catch (const std::exception& error) {
    eng::Log::Error(std::string("NativePopup: a button's callback failed: ") + error.what());
  } catch (...) {
    eng::Log::Error("NativePopup: a button's callback failed");
  }
  return true;
}

bool AlertBridge::TapOutside() {
  if (!current_ || !current_->touchOutSide) return false;
  Close();
  return true;
}

void AlertBridge::Close() {
  // Cleared before the view is told, so HasAlert is already false inside OnAlertHidden.
  current_.reset();
  OnAlertHidden();
}

}  // namespace Vantor
