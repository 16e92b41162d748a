/*
 * Queues the channel's texts and feeds them one by one to the toast view. Receive fills the queue
 * and tries to show at once; Update tries again each frame, which is how a waiting text follows
 * when the toast has gone.
 */
#include "ui/notification/toasts/NotificationToasts.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "services/localization/LocalizationController.h"
#include "ui/popup/ToastView.h"

namespace nUI::nNotification {

const char* NotificationToasts::KeyOf(const std::string& text) {
  if (text == EventNotification::kAdsNotAvailable) return "Notification.AdsNotAvailable";
  if (text == EventNotification::kCoinNotEnough) return "Notification.CoinNotEnough";
  return "";
}

void NotificationToasts::OnEnable() {
  // The channel may call from a listener list that outlives this component for one trigger.
  listener_ = EventNotification::Register([self = eng::Ref<NotificationToasts>(this)](const std::string& text) {
    if (auto* toasts = self.Get()) toasts->Receive(text);
  });
}

void NotificationToasts::OnDisable() {
  EventNotification::Unregister(listener_);
  listener_ = 0;
  // Texts still waiting are dropped, so old messages don't appear after the next enable.
  waiting_.clear();
}

void NotificationToasts::Receive(const std::string& text) {
  // Only the newest text is compared: with A and B waiting, another B is dropped but another A is
  // queued. With an empty queue, the toast now showing is the one to compare.
  if (!waiting_.empty() ? waiting_.back() == text : (text == lastShown_ && ToastView::gInstance &&
                                                       ToastView::gInstance->IsShowing()))
    return;  // already on its way: one toast says it
  if (waiting_.size() >= kMaxWaiting) waiting_.erase(waiting_.begin());
  waiting_.push_back(text);
  ShowNextIfFree();
}

void NotificationToasts::Update() { ShowNextIfFree(); }

void NotificationToasts::ShowNextIfFree() {
  if (waiting_.empty()) return;
  ToastView* toast = ToastView::gInstance;
  if (!toast) {
    eng::Log::Warning("Notification without a toast view: " + waiting_.front());
    // Dropped rather than kept, so the queue doesn't fill up with messages no view can show.
    waiting_.erase(waiting_.begin());
    return;
  }
  if (toast->IsVisible()) return;  // one at a time: the next waits until this one has gone
  lastShown_ = std::move(waiting_.front());
  waiting_.erase(waiting_.begin());
  const char* key = KeyOf(lastShown_);
  toast->Show(*key ? nLocalization::LocalizationController::Translate(key) : lastShown_, kSeconds);
}

NotificationToasts& BuildNotificationToasts(eng::Object& parent) {
  return parent.GetWorld().CreateObject("NotificationToasts", &parent).AddComponent<NotificationToasts>();
}

}  // namespace nUI::nNotification
