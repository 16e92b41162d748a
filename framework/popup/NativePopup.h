#pragma once
// Dialogs and toasts: the game asks NativePopup, and the bridge installed by whatever draws them
// (the game's view, or a fake in tests) shows them. Each call is forwarded with its arguments in
// the order given here, under the bridge's method of the same purpose:
//
//   ShowMessage  -> ShowDialogInfo       one button
//   ShowQuestion -> ShowDialogConfirm    yes and no
//   ShowNeutral  -> ShowDialogNeutral    accept, neutral and decline
//   ShowToast    -> ShowToast
//   DismissCurrentAlert -> DismissCurrentAlert
//
// `touchOutSide`: whether a tap outside the dialog dismisses it (without calling any button's
// callback); off by default, so a dialog waits for one of its buttons. Every callback may be
// empty. With no bridge installed nothing is shown, no callback ever runs and a warning names
// the call. Main thread only: work from another thread goes through eng::MainThread::Post.
#include <functional>
#include <string>

namespace Vantor {

enum class ToastStyle { Short = 0, Long = 1 };

// Seconds a toast stays up: 2 for Short, 3.5 for Long.
float ToastSeconds(ToastStyle style);

using PopupCallback = std::function<void()>;

// The side that draws dialogs and toasts.
class MobileNative {
 public:
  virtual ~MobileNative() = default;
  virtual void ShowDialogInfo(const std::string& title, const std::string& message, const std::string& okLabel,
                              PopupCallback onOk, bool touchOutSide) = 0;
  virtual void ShowDialogConfirm(const std::string& title, const std::string& message, const std::string& yesLabel,
                                 const std::string& noLabel, PopupCallback onYes, PopupCallback onNo,
                                 bool touchOutSide) = 0;
  virtual void ShowDialogNeutral(const std::string& title, const std::string& message,
                                 const std::string& acceptLabel, const std::string& neutralLabel,
                                 const std::string& declineLabel, PopupCallback onAccept, PopupCallback onNeutral,
                                 PopupCallback onDecline, bool touchOutSide) = 0;
  virtual void ShowToast(const std::string& message, ToastStyle style) = 0;
  virtual void DismissCurrentAlert() = 0;
};

class NativePopup {
 public:
  static void ShowMessage(const std::string& title, const std::string& message, const std::string& okLabel,
                          PopupCallback onOk = {}, bool touchOutSide = false);
  static void ShowQuestion(const std::string& title, const std::string& message, const std::string& yesLabel,
                           const std::string& noLabel, PopupCallback onYes = {}, PopupCallback onNo = {},
                           bool touchOutSide = false);
  static void ShowNeutral(const std::string& title, const std::string& message, const std::string& acceptLabel,
                          const std::string& neutralLabel, const std::string& declineLabel, PopupCallback onAccept = {},
                          PopupCallback onNeutral = {}, PopupCallback onDecline = {}, bool touchOutSide = false);
  static void ShowToast(const std::string& message, ToastStyle style = ToastStyle::Short);
  static void DismissCurrentAlert();

  // The bridge the calls go to; a later one replaces an earlier one.
  static void SetBridge(MobileNative* bridge);
  // Forgets `bridge` if it is the one installed (a view going away); another one stays.
  static void ClearBridge(const MobileNative* bridge);
  static MobileNative* Bridge();

 private:
  // The installed bridge, or null after a warning naming the call.
  static MobileNative* BridgeFor(const char* nativeCall);
  static inline MobileNative* bridge_ = nullptr;
};

}  // namespace Vantor
