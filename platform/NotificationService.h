#pragma once
// Local notifications scheduled on the device: channels, scheduling, cancellation and the
// permission request. Main thread.
#include <string>

#include "engine/core/DateTime.h"

namespace platform {

struct NotificationChannelGroup {
  std::string id;
  std::string name;
};

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  std::string group;
  int importance = 3;  // the platform's default importance
};

struct Notification {
  std::string channelId;
  std::string title;
  std::string text;
  eng::DateTime fireTime;  // local time
};

enum class NotificationPermission { Pending, Granted, Denied, NotSupported };

class NotificationService {
 public:
  virtual ~NotificationService() = default;

  virtual void RegisterChannelGroup(const NotificationChannelGroup& group) = 0;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // Returns the platform's id of the scheduled notification.
  virtual int Schedule(const Notification& notification) = 0;
  virtual void CancelAllDisplayed() = 0;
  virtual void CancelAllScheduled() = 0;
  // Starts the permission request; its state is then read through Permission.
  virtual void RequestPermission() = 0;
  virtual NotificationPermission Permission() = 0;
};

}  // namespace platform
