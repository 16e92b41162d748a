#pragma once
// Shows every text of the notification channel as a short toast through the game's one toast
// view, one at a time: a text that arrives while another is up waits its turn (the same text
// twice in a row is shown once), so no message ever hides another. The channel's known texts
// show in the player's language; any other text shows as it is.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "ui/notification/EventNotification.h"

namespace nUI::nNotification {

class NotificationToasts : public eng::Component {
 public:
  static constexpr float kSeconds = 2.0f;
  static constexpr size_t kMaxWaiting = 4;  // more than this many waiting: the oldest goes

  // The translation key of a channel text, or empty for a text shown as it is.
  static const char* KeyOf(const std::string& text);

  size_t Waiting() const { return waiting_.size(); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Receive(const std::string& text);
  void ShowNextIfFree();

  EventNotification::ListenerId listener_ = 0;
  std::vector<std::string> waiting_;  // at most kMaxWaiting: taken from the front
  std::string lastShown_;
};

// The listener object of the game scene.
NotificationToasts& BuildNotificationToasts(eng::Object& parent);

}  // namespace nUI::nNotification
