#pragma once
// Desktop notifications through the desktop's notification service (libnotify over the
// session bus), for the local notification stand-in on a desktop with a window.
//
// Nothing is started until the first reminder is shown. Without a session bus (no
// DBUS_SESSION_BUS_ADDRESS and no bus socket in XDG_RUNTIME_DIR: a console, a container, CI)
// or without a notification service on it, the first Show logs why once and every later call
// does nothing: desktop notifications are a convenience, never a fault.
#include <memory>
#include <string>

#include "platform/local/DesktopNotifier.h"

namespace platform {

class LibnotifyNotifier : public DesktopNotifier {
 public:
  explicit LibnotifyNotifier(std::string appName);
  ~LibnotifyNotifier() override;
  LibnotifyNotifier(const LibnotifyNotifier&) = delete;
  LibnotifyNotifier& operator=(const LibnotifyNotifier&) = delete;

  bool Show(const std::string& title, const std::string& text) override;
  void CloseAll() override;

  // Whether this process can reach a session bus at all (checked before the library starts).
  static bool HasSessionBus();

 private:
  bool EnsureStarted();
  void TurnOff(const std::string& why);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
