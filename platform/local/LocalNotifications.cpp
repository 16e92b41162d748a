#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Browser.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "platform/LocalServices.h"

namespace platform {
namespace {

constexpr const char* kContext = "Notifications";
constexpr double kCheckSeconds = 1.0;

// One stored reminder: the notification and the id Schedule answered for it.
struct StoredReminder {
  int id = 0;
  Notification notification;
};

std::optional<StoredReminder> ReadReminder(const eng::JsonReader& item) {
  StoredReminder reminder;
  const auto id = item.Field("id").Int(1);
  const auto channel = item.Field("channel").String();
  const auto title = item.Field("title").String();
  const auto text = item.Field("text").String();
  const auto fire = item.Field("fire").String();
  if (!id || !channel || !title || !text || !fire) return std::nullopt;
  const auto fireTime = eng::DateTime::ParseIso(*fire);
  if (!fireTime) {
    item.Field("fire").Fail("expected an ISO 8601 date and time, got \"" + *fire + "\"");
    return std::nullopt;
  }
  reminder.id = *id;
  reminder.notification = {.channelId = *channel, .title = *title, .text = *text, .fireTime = *fireTime};
  return reminder;
}

// The stored schedule; a value that does not read is logged (naming the field) and reads as
// empty, so a damaged store never stops the game. The stand-in then removes it (`forget`), so it
// is logged once; the listing leaves it for a look.
std::vector<StoredReminder> ReadStore(bool forgetDamage = true) {
  const auto text = eng::Settings::FindString(LocalNotifications::kScheduleKey);
  if (!text) return {};
  const auto document = eng::ParseJson(*text);
  std::vector<std::string> errors;
  std::vector<StoredReminder> reminders;
  if (!document) {
    errors.push_back(document.error);
  } else {
    const eng::JsonReader root(*document.value);
    if (const auto count = root.ExpectArray()) {
      for (size_t i = 0; i < *count; ++i)
        if (auto reminder = ReadReminder(root.Item(i))) reminders.push_back(std::move(*reminder));
    }
    errors = root.Errors();
  }
  if (errors.empty()) return reminders;
  eng::Log::Warning(std::string("Stored reminders (") + LocalNotifications::kScheduleKey + ") do not read: " +
                        errors.front() + "; the schedule starts empty",
                    kContext);
  if (forgetDamage) eng::Settings::DeleteKey(LocalNotifications::kScheduleKey);
  return {};
}

void WriteStore(const std::vector<StoredReminder>& reminders) {
  if (reminders.empty()) {
    eng::Settings::DeleteKey(LocalNotifications::kScheduleKey);
    return;
  }
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& [id, n] : reminders)
    list.push_back({{"id", id}, {"channel", n.channelId}, {"title", n.title}, {"text", n.text},
                    {"fire", n.fireTime.ToIsoString()}});
  // Texts come from the translation table, which may hold bytes that are not UTF-8: those are
  // replaced, never a reason to fail the write.
  eng::Settings::SetString(LocalNotifications::kScheduleKey,
                           list.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// One above every stored id; once a stored id is the largest int (a hand-edited store), the
// smallest one no stored reminder has.
int NextId(const std::vector<StoredReminder>& reminders) {
  std::vector<int> ids;
  for (const auto& reminder : reminders) ids.push_back(reminder.id);
  std::sort(ids.begin(), ids.end());
  if (ids.empty() || ids.back() < INT_MAX) return ids.empty() ? 1 : ids.back() + 1;
  int free = 1;
  for (int id : ids) {
    if (id > free) break;
    if (id == free) ++free;
  }
  return free;
}

bool IsDue(const Notification& notification, const eng::DateTime& now) {
  return notification.fireTime.ToUtc() <= now.ToUtc();
}

// Takes the due reminders out of `reminders`, in their order.
std::vector<Notification> TakeDue(std::vector<StoredReminder>& reminders, const eng::DateTime& now) {
  std::vector<Notification> due;
  std::erase_if(reminders, [&](const StoredReminder& r) {
    if (!IsDue(r.notification, now)) return false;
    due.push_back(r.notification);
    return true;
  });
  return due;
}

// JSON quotes make line breaks and blanks at the ends of a text visible on one line.
std::string Quoted(const std::string& text) { return nlohmann::json(text).dump(); }

}  // namespace

LocalNotifications::LocalNotifications(std::shared_ptr<DesktopNotifier> desktop, Clock clock)
    : desktop_(std::move(desktop)), clock_(clock ? std::move(clock) : Clock(eng::DateTime::Now)) {}

LocalNotifications::~LocalNotifications() {
  if (!hookAlive_.expired()) eng::Engine::Get().RemoveHook(hookId_);
}

void LocalNotifications::RegisterChannelGroup(const NotificationChannelGroup& group) {
  eng::Log::Info("Notification channel group " + group.id, kContext);
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  eng::Log::Info("Notification channel " + channel.id, kContext);
}

int LocalNotifications::Schedule(const Notification& notification) {
  if (eng::Browser::IsPage()) {
    // No reminders from a page: said once, then nothing is kept or shown.
    static bool said = false;
    if (!said) eng::Log::Info("Reminders are not available in the browser: none is scheduled", kContext);
    said = true;
    return 0;
  }
  DropMissed();
  auto reminders = ReadStore();
  const int id = NextId(reminders);
  reminders.push_back({id, notification});
  WriteStore(reminders);
  EnsureFrameHook();
  eng::Log::Info("Notification at " + notification.fireTime.ToIsoString() + ": " + notification.title, kContext);
  return id;
}

void LocalNotifications::CancelAllDisplayed() {
  if (desktop_) desktop_->CloseAll();
}

void LocalNotifications::CancelAllScheduled() {
  if (eng::Browser::IsPage()) return;
  missedDropped_ = true;  // nothing is left to drop
  WriteStore({});
}

// A desktop shows notifications without asking.
void LocalNotifications::RequestPermission() { permission_ = NotificationPermission::Granted; }

std::vector<Notification> LocalNotifications::Scheduled() const { return StoredSchedule(); }

void LocalNotifications::DropMissed() {
  if (missedDropped_) return;
  missedDropped_ = true;
  auto reminders = ReadStore();
  const auto missed = TakeDue(reminders, clock_());
  if (missed.empty()) return;
  WriteStore(reminders);
  eng::Log::Info(std::to_string(missed.size()) + " reminders fell due while the game was closed: dropped", kContext);
}

void LocalNotifications::ShowDue() {
  if (eng::Browser::IsPage()) return;
  DropMissed();
  auto reminders = ReadStore();
  const auto due = TakeDue(reminders, clock_());
  if (due.empty()) return;
  WriteStore(reminders);
  for (const auto& notification : due) {
    eng::Log::Info("Notification due: " + notification.title, kContext);
    if (desktop_ && desktop_->Show(notification.title, notification.text)) continue;
    if (!desktop_ && !saidNoDesktop_)
      eng::Log::Info("No desktop notifications in this run: due reminders are not shown", kContext);
    saidNoDesktop_ = true;
  }
}

void LocalNotifications::EnsureFrameHook() {
  if (!hookAlive_.expired()) return;
  auto alive = std::make_shared<int>(0);
  hookAlive_ = alive;
  sinceCheck_ = 0;
  // The hook dies with the engine that runs it, and is removed with this stand-in.
  hookId_ = eng::Engine::Get().AddHook(eng::LoopPoint::PostFrame, [this, alive] {
    sinceCheck_ += eng::Time::UnscaledDeltaTime();
    if (sinceCheck_ < kCheckSeconds) return;
    sinceCheck_ = 0;
    ShowDue();
  });
}

std::vector<Notification> LocalNotifications::StoredSchedule() {
  std::vector<Notification> out;
  for (auto& reminder : ReadStore(false)) out.push_back(std::move(reminder.notification));
  return out;
}

std::string LocalNotifications::ListSchedule(const std::vector<Notification>& schedule) {
  if (schedule.empty()) return "No reminders are scheduled\n";
  std::string out;
  for (const auto& n : schedule) out += n.fireTime.ToIsoString() + "  " + Quoted(n.title) + "  " + Quoted(n.text) + "\n";
  return out;
}

}  // namespace platform
