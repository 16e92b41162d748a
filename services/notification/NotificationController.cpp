/*
 * Schedules a batch of reminders when the game is paused and cancels them all when it resumes.
 * Each batch draws text numbers from pools, works out the local fire times, translates the texts
 * and hands them to the platform's notification service. The reminder texts have a table and
 * reader of their own, which take the language from the game's localization before each
 * translation. Start registers the channel that every posted reminder names.
 */
#include "services/notification/NotificationController.h"

#include <numeric>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "platform/Services.h"
#include "playerdata/StoreLayout.h"
#include "services/localization/LocalizationController.h"
#include "services/localization/TranslationReader.h"

namespace nNotification {
namespace {

constexpr std::string_view kReminderTablePath = "Localization/Notifications.csv";
constexpr double kSecondsPerHour = 3600;

// The reminder table, read on first use. A missing table is logged once; its keys then answer
// as themselves.
nLocalization::TranslationReader& ReminderTable() {
  // Kept for the whole run. The reader exists before the load is tried, so a missing file leaves
  // an empty reader behind and is not looked for again.
  static std::optional<nLocalization::TranslationReader> reader;
  if (reader) return *reader;
  reader.emplace();
  if (const auto text = eng::Resources::LoadText(kReminderTablePath))
    reader->Load(nLocalization::ReadTranslationTable(*text, kReminderTablePath).table);
  else
    eng::Log::Error("Reminder table " + std::string(kReminderTablePath) + " not found: reminders show their keys");
  return *reader;
}

// For "Daily" and 0 the keys are "Reminder.Daily0.Title" and "Reminder.Daily0.Body"; the table's
// rows must use the same form.
NotificationContent ContentKeys(std::string_view kind, size_t index) {
  const std::string stem = "Reminder." + std::string(kind) + std::to_string(index);
  return {stem + ".Title", stem + ".Body"};
}

// `hour`:00 of the day `days` after today's date, in local time.
eng::DateTime AtHour(const eng::DateTime& now, int days, int hour) {
  return now.Date().AddDays(days).AddSeconds(hour * kSecondsPerHour);
}

}  // namespace

NotificationController::NotificationController()
    : isRequestNotification(nController::StoreLayout::kIsRequestNotification, false) {
  for (size_t i = 0; i < contents.size(); ++i) contents[i] = ContentKeys("Daily", i);
  for (size_t i = 0; i < contents2.size(); ++i) contents2[i] = ContentKeys("ComeBack", i);
}

void NotificationController::Awake() {
  if (gInstance && gInstance != this) {
    GetObject().GetWorld().Destroy(GetObject());
    return;
  }
  gInstance = this;
  // Pauses come at any time of the run, whatever scene is up.
  GetObject().GetWorld().KeepAcrossScenes(GetObject());
}

void NotificationController::OnDestroy() {
  // A duplicate destroyed by Awake also comes through here and must not clear the pointer to the
  // first controller.
  if (gInstance == this) gInstance = nullptr;
}

void NotificationController::Start() {
  auto service = platform::Services::Current().notifications;
  // The group comes first because the channel refers to it by id.
  service->RegisterChannelGroup({.id = "Main", .name = "Main notifications"});
  service->RegisterChannel({.id = Channel_Id,
                            .name = "Default Channel",
                            .description = "Generic notifications",
                            .group = "Main",
                            .importance = 3});
  if (isRequestNotification.Value()) return;
  // Asked once per install, whatever the answer.
  isRequestNotification.Value(true);
  StartRoutine(RequestNotificationPermission());
}

eng::Routine NotificationController::RequestNotificationPermission() {
  auto service = platform::Services::Current().notifications;
  service->RequestPermission();
  // The answer is not kept: scheduling goes on either way, and the system shows the reminders
  // only with the permission.
  while (service->Permission() == platform::NotificationPermission::Pending) co_await eng::NextFrame();
}

void NotificationController::OnApplicationPause(bool paused) {
  if (paused)
    SchedulePauseBatch();
  else
    CancelAll();
}

// Morning and evening share one pool: 4 days at two hours make 8 draws, exactly the number of
// daily texts. The come-back pool likewise has 4 texts for 4 days. More days than that would
// refill a pool and allow repeats within a batch.
void NotificationController::SchedulePauseBatch() {
  std::vector<int> dailyPool;
  ScheduleDailyTime(dailyPool, kDailyHoursMorning);
  ScheduleDailyTime(dailyPool, kDailyHoursEvening);
  std::vector<int> comeBackPool;
  for (int day : kComeBackDays) ScheduleDayNotification(comeBackPool, day);
}

void NotificationController::CancelAll() {
  auto service = platform::Services::Current().notifications;
  service->CancelAllDisplayed();
  service->CancelAllScheduled();
}

// Removes the drawn number from the pool, so it cannot return until the pool has run empty and
// been refilled. The count must be above zero, or there is nothing to draw from.
int NotificationController::DrawContent(std::vector<int>& pool, int count) {
  if (pool.empty()) {
    pool.resize(size_t(count));
    std::iota(pool.begin(), pool.end(), 0);
  }
  const size_t at = eng::Random::UniformIndex(eng::Random::Generator(), pool.size());
  const int drawn = pool[at];
  pool.erase(pool.begin() + std::ptrdiff_t(at));
  return drawn;
}

void NotificationController::ScheduleDailyTime(std::vector<int>& pool, int hoursInDay) {
  const eng::DateTime now = clock();
  // Both sides of the comparison are in UTC, so a change of local offset between now and the slot
  // does not distort the lead time.
  const eng::DateTime earliest = now.ToUtc().AddSeconds(kMinimumLeadHours * kSecondsPerHour);
  for (int day = 0; day < kDailyDays; ++day) {
    // Drawn before the check: a skipped slot still uses its text up.
    const int content = DrawContent(pool, int(contents.size()));
    const eng::DateTime slot = AtHour(now, day, hoursInDay);
    // At 05:00 the earliest time is 09:00, so today's 08:00 slot is skipped and the 20:00 one
    // stays. At exactly 04:00 the 08:00 slot is kept, since only earlier ones are dropped.
    if (slot.ToUtc() < earliest) continue;
    // The minute comes off after the check, so a reminder can fire 3 hours 59 minutes from now.
    Post(contents[size_t(content)], slot.AddSeconds(-60));
  }
}

// Needs no lead check for the days in kComeBackDays, the nearest of which is four days ahead.
void NotificationController::ScheduleDayNotification(std::vector<int>& pool, int day) {
  const int content = DrawContent(pool, int(contents2.size()));
  Post(contents2[size_t(content)], AtHour(clock(), day, kComeBackHour).AddSeconds(-60));
}

// The texts are translated at scheduling time, so a waiting reminder keeps the language of that
// moment.
void NotificationController::Post(const NotificationContent& content, const eng::DateTime& fireTime) {
  PushNotification(Translate(content.title), Translate(content.body), fireTime);
}

void NotificationController::PushNotification(const std::string& title, const std::string& text,
                                              const eng::DateTime& timePush) {
  platform::Services::Current().notifications->Schedule(
      {.channelId = Channel_Id, .title = title, .text = text, .fireTime = timePush});
}

void NotificationController::TestNoti() {
  Post(contents[0], clock().AddSeconds(30));
}

std::string NotificationController::Translate(std::string_view key) {
  auto& table = ReminderTable();
  // This reader does not follow the game's language by itself. Setting it on each call is cheap,
  // as the reader returns early when the language is the same.
  table.SetCurrentLanguage(nLocalization::LocalizationController::CurrentLanguage());
  return table.Translate(key);
}

NotificationController& CreateNotificationController() {
  return eng::GetWorld().CreateObject("NotificationController").AddComponent<NotificationController>();
}

}  // namespace nNotification
