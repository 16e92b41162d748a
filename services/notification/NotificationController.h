#pragma once
// Local reminder notifications that bring the player back.
//
// One controller lives for the whole run (created with the first scene, kept across scene
// loads). As it starts it registers the channel group "Main" and the channel "channel_id",
// and asks for the notification permission once per install (the store's
// "isRequestNotification"). Each time the game goes to the background it schedules a fresh
// batch: daily reminders at 07:59 and 19:59 today and on the next three days (only those at
// least four hours away, counted from the hour's full slot), and come-back reminders at 19:59
// four, seven, ten and fourteen days ahead. Each time it comes back, every reminder, shown or
// waiting, is cancelled.
//
// Texts are drawn from two pools without repeats within one batch: the daily pool of eight
// and the come-back pool of four. They are keys of the reminder table
// (Localization/Notifications.csv), posted in the player's language.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "playerdata/PrefsValue.h"

namespace nNotification {

// One reminder's texts, as keys of the reminder table.
struct NotificationContent {
  std::string title;
  std::string body;
};

class NotificationController : public eng::Component {
 public:
  static constexpr const char* Channel_Id = "channel_id";
  static constexpr int kDailyHoursMorning = 8;
  static constexpr int kDailyHoursEvening = 20;
  static constexpr int kDailyDays = 4;          // today and the next three days
  static constexpr int kMinimumLeadHours = 4;   // a daily slot nearer than this is skipped
  static constexpr int kComeBackHour = 20;
  static constexpr std::array<int, 4> kComeBackDays = {4, 7, 10, 14};

  static inline NotificationController* gInstance = nullptr;

  lib::tarn::PersistentDataObject::PrefsValue<bool> isRequestNotification;
  std::array<NotificationContent, 8> contents;   // daily reminders
  std::array<NotificationContent, 4> contents2;  // come-back reminders
  // The local time the schedule counts from; tests set a fixed moment.
  std::function<eng::DateTime()> clock = eng::DateTime::Now;

  NotificationController();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // Up to four daily reminders at `hoursInDay`:00 (posted a minute before), drawing from `pool`.
  void ScheduleDailyTime(std::vector<int>& pool, int hoursInDay);
  // One come-back reminder `day` days ahead at 19:59, drawing from `pool`.
  void ScheduleDayNotification(std::vector<int>& pool, int day);
  // Posts one notification on channel "channel_id" with these texts at this local time.
  void PushNotification(const std::string& title, const std::string& text, const eng::DateTime& timePush);
  // Posts daily text 0 thirty seconds from now (a hand check of the service).
  void TestNoti();

  // Draws a content number from `pool`, refilling it in place with 0 .. count-1 when empty.
  static int DrawContent(std::vector<int>& pool, int count);
  // The text of a reminder key in the player's language (English when that has none).
  static std::string Translate(std::string_view key);

 private:
  void SchedulePauseBatch();
  void CancelAll();
  void Post(const NotificationContent& content, const eng::DateTime& fireTime);
  eng::Routine RequestNotificationPermission();
};

// Creates the controller on a new root object.
NotificationController& CreateNotificationController();

}  // namespace nNotification
