// The reminder schedule kept in the settings store, as the next start reads it. A stored text
// either reads as a schedule or is answered with one warning and an empty schedule. A read
// schedule survives a reminder being added: the reminders not yet due are kept in their order
// with their fields, the new one comes last with an id no kept reminder has, and what was
// written reads again without a warning. The input's own bytes also make the new reminder's
// texts, as a damaged translation could hand them over: the writer never fails on them.
#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "fuzz/FuzzSupport.h"
#include "platform/LocalServices.h"

namespace {

using platform::LocalNotifications;
using platform::Notification;

constexpr const char* kUnreadable = "Stored reminders (platform_notifications) do not read: ";

bool SameReminder(const Notification& a, const Notification& b) {
  return a.channelId == b.channelId && a.title == b.title && a.text == b.text && a.fireTime == b.fireTime &&
         a.fireTime.Kind() == b.fireTime.Kind() && a.fireTime.UtcOffsetMinutes() == b.fireTime.UtcOffsetMinutes();
}

bool SameSchedule(const std::vector<Notification>& a, const std::vector<Notification>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameReminder);
}

// Text as a JSON writer keeps it: bytes that are not UTF-8 become U+FFFD.
std::string AsWritten(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::vector<int> StoredIds() {
  std::vector<int> ids;
  const auto text = eng::Settings::FindString(LocalNotifications::kScheduleKey);
  if (!text) return ids;
  const nlohmann::json list = nlohmann::json::parse(*text, nullptr, false);
  if (!list.is_array()) return ids;
  for (const auto& item : list)
    if (item.is_object() && item.contains("id") && item["id"].is_number_integer()) ids.push_back(item["id"].get<int>());
  return ids;
}

// The new reminder, its texts cut from the input.
Notification NewReminder(std::string_view input, const eng::DateTime& fire) {
  const std::string_view title = input.substr(0, std::min<size_t>(input.size(), 40));
  const std::string_view text = input.substr(title.size(), std::min<size_t>(input.size() - title.size(), 80));
  return {.channelId = "channel_id", .title = std::string(title), .text = std::string(text), .fireTime = fire};
}

}  // namespace

FUZZ_QUIET_LOG()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool opened = (eng::Settings::Open(fuzz::ScratchDir("reminder-schedule")), true);
  (void)opened;
  const std::string_view input = fuzz::Text(data, size);
  eng::Settings::SetString(LocalNotifications::kScheduleKey, input);

  eng::LogCapture log;
  const std::vector<Notification> stored = LocalNotifications::StoredSchedule();
  const bool unreadable = log.ContainsFragment(kUnreadable);
  FUZZ_CHECK(!unreadable || stored.empty());
  FUZZ_CHECK(eng::Settings::HasKey(LocalNotifications::kScheduleKey));  // the listing leaves a damaged text

  // A start at a fixed moment: what fell due before it is dropped, the rest is kept.
  const eng::DateTime now = *eng::DateTime::Make(2026, 6, 10, 10, 0, 0, 0, eng::DateTimeKind::Utc);
  std::vector<Notification> expected;
  for (const Notification& n : stored)
    if (n.fireTime.ToUtc() > now) expected.push_back(n);
  Notification added = NewReminder(input, now.AddDays(3));
  eng::Engine::Reset();
  int id = 0;
  {
    LocalNotifications service(nullptr, [now] { return now; });
    id = service.Schedule(added);
  }
  // The new id is one no kept reminder has (a hand-edited store may repeat its own ids).
  const std::vector<int> ids = StoredIds();
  FUZZ_CHECK(id >= 1 && !ids.empty() && ids.back() == id);
  FUZZ_CHECK(std::count(ids.begin(), ids.end(), id) == 1);

  log.Clear();
  const std::vector<Notification> written = LocalNotifications::StoredSchedule();
  FUZZ_CHECK(!log.ContainsFragment(kUnreadable));
  FUZZ_CHECK(!written.empty());
  const std::vector<Notification> kept(written.begin(), written.end() - 1);
  FUZZ_CHECK(SameSchedule(kept, expected));
  const Notification& last = written.back();
  FUZZ_CHECK(AsWritten(last.title) == AsWritten(added.title) && AsWritten(last.text) == AsWritten(added.text));
  FUZZ_CHECK(last.fireTime == added.fireTime);
  return 0;
}
