/*
 * Forwards each popup request to the one installed view through the static bridge pointer. Without
 * a view the request is dropped with a warning, and none of the callbacks passed along runs. The
 * pointer is not owned, so a view has to be cleared from here before it is destroyed.
 */
#include "framework/popup/NativePopup.h"

#include "engine/core/Log.h"

namespace Vantor {

// Any style other than Long gets the shorter time.
float ToastSeconds(ToastStyle style) { return style == ToastStyle::Long ? 3.5f : 2.0f; }

void NativePopup::ShowMessage(const std::string& title, const std::string& message, const std::string& okLabel,
                              PopupCallback onOk, bool touchOutSide) {
  // The name handed to BridgeFor is the bridge's method, so the warning shows ShowDialogInfo
  // rather than ShowMessage.
  if (auto* bridge = BridgeFor("ShowDialogInfo")) bridge->ShowDialogInfo(title, message, okLabel, std::move(onOk), touchOutSide);
}

void NativePopup::ShowQuestion(const std::string& title, const std::string& message, const std::string& yesLabel,
                               const std::string& noLabel, PopupCallback onYes, PopupCallback onNo, bool touchOutSide) {
  if (auto* bridge = BridgeFor("ShowDialogConfirm"))
    bridge->ShowDialogConfirm(title, message, yesLabel, noLabel, std::move(onYes), std::move(onNo), touchOutSide);
}

void NativePopup::ShowNeutral(const std::string& title, const std::string& message, const std::string& acceptLabel,
                              const std::string& neutralLabel, const std::string& declineLabel, PopupCallback onAccept,
                              PopupCallback onNeutral, PopupCallback onDecline, bool touchOutSide) {
  if (auto* bridge = BridgeFor("ShowDialogNeutral"))
    bridge->ShowDialogNeutral(title, message, acceptLabel, neutralLabel, declineLabel, std::move(onAccept),
                              std::move(onNeutral), std::move(onDecline), touchOutSide);
}

void NativePopup::ShowToast(const std::string& message, ToastStyle style) {
  if (auto* bridge = BridgeFor("ShowToast")) bridge->ShowToast(message, style);
}

void NativePopup::DismissCurrentAlert() {
  if (auto* bridge = BridgeFor("DismissCurrentAlert")) bridge->DismissCurrentAlert();
}

// Replaces the previous view without notifying it; null uninstalls.
void NativePopup::SetBridge(MobileNative* bridge) { bridge_ = bridge; }

void NativePopup::ClearBridge(const MobileNative* bridge) {
  // Only the installed view can remove itself: if B was installed after A, a late clear from A
  // leaves B in place.
  if (bridge_ == bridge) bridge_ = nullptr;
}

MobileNative* NativePopup::Bridge() { return bridge_; }

// Logs when the pointer is null but still returns it, so callers must test the result; Bridge
// gives the same pointer silently.
MobileNative* NativePopup::BridgeFor(const char* nativeCall) {
  if (!bridge_) eng::Log::Warning(std::string("NativePopup: no popup view is installed for ") + nativeCall);
  return bridge_;
}

}  // namespace Vantor
