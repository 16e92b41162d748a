/*
 * Shows desktop notifications through libnotify and remembers the handles of those shown so that
 * they can be closed later. Show first goes through EnsureStarted, which leaves NotStarted once,
 * for Ready or for Off. TurnOff also serves a Show that the service refuses, and nothing leads
 * back from Off. CloseAll and the destructor both give up the references held in the shared list.
 */
#include "platform/desktop/LibnotifyNotifier.h"

#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace platform {
namespace {

constexpr const char* kContext = "Notifications";

std::string ErrorText(GError* error) { return error && error->message ? error->message : "unknown error"; }

}  // namespace

struct LibnotifyNotifier::Impl {
  enum class State { NotStarted, Ready, Off };
  std::string appName;
  State state = State::NotStarted;
  bool initialised = false;  // notify_init succeeded: notify_uninit is owed
  // Holds one owned reference per notification, released by CloseAll or the destructor.
  std::vector<NotifyNotification*> shown;
};

LibnotifyNotifier::LibnotifyNotifier(std::string appName) : impl_(std::make_unique<Impl>()) {
  impl_->appName = std::move(appName);
}

LibnotifyNotifier::~LibnotifyNotifier() {
  // Only releases the handles, without asking the service to close anything; this comes before
  // notify_uninit ends the library.
  for (NotifyNotification* notification : impl_->shown) g_object_unref(notification);
  if (impl_->initialised) notify_uninit();
}

bool LibnotifyNotifier::HasSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  // Without the variable the bus library looks for the user's bus socket itself.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  std::error_code error;
  // The error_code overload does not throw, so a missing or unreadable path simply gives false.
  return std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", error);
}

void LibnotifyNotifier::TurnOff(const std::string& why) {
  impl_->state = Impl::State::Off;
  eng::Log::Info("Desktop notifications are off: " + why, kContext);
}

bool LibnotifyNotifier::EnsureStarted() {
  // After the first attempt the stored state answers, so a failed start is not tried again.
  if (impl_->state != Impl::State::NotStarted) return impl_->state == Impl::State::Ready;
  // Checked first: without a bus the library would try to start one (and an X11 helper).
  if (!HasSessionBus()) {
    TurnOff("no session bus");
    return false;
  }
  if (!notify_init(impl_->appName.c_str())) {
    TurnOff("the notification library did not start");
    return false;
  }
  // Set before the server query, so the destructor still calls notify_uninit when that query fails
  // and the state becomes Off.
  impl_->initialised = true;
  char *name = nullptr, *vendor = nullptr, *version = nullptr, *specVersion = nullptr;
  if (!notify_get_server_info(&name, &vendor, &version, &specVersion)) {
    TurnOff("no notification service on the session bus");
    return false;
  }
  eng::Log::Info(std::string("Desktop notifications through ") + (name ? name : "the notification service"), kContext);
  g_free(name);
  g_free(vendor);
  g_free(version);
  g_free(specVersion);
  impl_->state = Impl::State::Ready;
  return true;
}

bool LibnotifyNotifier::Show(const std::string& title, const std::string& text) {
  if (!EnsureStarted()) return false;
  NotifyNotification* notification = notify_notification_new(title.c_str(), text.c_str(), nullptr);
  GError* error = nullptr;
  if (!notify_notification_show(notification, &error)) {
    // Must run before g_error_free, because ErrorText reads the message inside the error.
    TurnOff("the notification service refused a notification (" + ErrorText(error) + ")");
    if (error) g_error_free(error);
    g_object_unref(notification);
    return false;
  }
  impl_->shown.push_back(notification);
  return true;
}

void LibnotifyNotifier::CloseAll() {
  for (NotifyNotification* notification : impl_->shown) {
    // Once the state is Off the service is not called; the references are still released.
    if (impl_->state == Impl::State::Ready) {
      GError* error = nullptr;
      // Already dismissed by the player: the service says so, which is fine.
      if (!notify_notification_close(notification, &error) && error) g_error_free(error);
    }
    g_object_unref(notification);
  }
  // Without this the destructor would release the same handles a second time.
  impl_->shown.clear();
}

}  // namespace platform
