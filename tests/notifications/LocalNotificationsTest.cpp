// The desktop stand-in of the notification service: the schedule kept in the settings store,
// reminders shown when they fall due, and what happens without a notification service.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "platform/LocalServices.h"
#include "platform/desktop/LibnotifyNotifier.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

using platform::LocalNotifications;
using platform::Notification;

namespace {

// Builds a local time in June 2026, so At(10, 20, 0) is 20:00 on 10 June. The result of Make is
// dereferenced unchecked, so pass only days and times that exist.
eng::DateTime At(int day, int hour, int minute) {
  return *eng::DateTime::Make(2026, 6, day, hour, minute, 0, 0, eng::DateTimeKind::Local);
}

// The text follows from the title, so a test that knows the title can also predict the text that
// is stored, listed or shown.
Notification Reminder(const std::string& title, eng::DateTime fire) {
  return {.channelId = "channel_id", .title = title, .text = "text of " + title, .fireTime = fire};
}

// Records what it was asked to show; answers `works`.
class FakeDesktop : public platform::DesktopNotifier {
 public:
  bool works = true;
  std::vector<std::string> shown;
  int closes = 0;
  bool Show(const std::string& title, const std::string& text) override {
    if (works) shown.push_back(title + " / " + text);
    return works;
  }
  // Counts the call and leaves `shown` alone, so a test can still check what was displayed before
  // the closing.
  void CloseAll() override { ++closes; }
};

// Keeps the order of the schedule, so comparing the result with a vector checks the order as well
// as the content.
std::vector<std::string> Titles(const std::vector<Notification>& schedule) {
  std::vector<std::string> titles;
  for (const auto& n : schedule) titles.push_back(n.title);
  return titles;
}

class LocalNotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine is shared by the whole process, so it is reset on both sides of a test to keep
    // one test's state out of the next.
    eng::Engine::Reset();
    eng::Settings::Open(folder_.Path());
  }
  void TearDown() override {
    eng::Engine::Reset();
    eng::Settings::Close();
  }
  // A stand-in whose clock reads `now_`.
  std::unique_ptr<LocalNotifications> StandIn(std::shared_ptr<FakeDesktop> desktop = nullptr) {
    return std::make_unique<LocalNotifications>(desktop, [this] { return now_; });
  }

  // Members outlive TearDown, so the settings store is closed before the folder object is
  // destroyed.
  test::TempFolder folder_;
  // Stands still at 10:00 on 10 June until a test assigns it; running frames does not move it.
  eng::DateTime now_ = At(10, 10, 0);
};

TEST_F(LocalNotificationsTest, TheScheduleOutlivesTheRunAndIsListedWithItsTextsQuoted) {
  {
    auto service = StandIn();
    service->Schedule(Reminder("Morning", At(11, 7, 59)));
    service->Schedule(Reminder("\n\nTwo lines down", At(14, 19, 59)));
  }
  eng::Settings::Close();  // a later run of the game
  eng::Settings::Open(folder_.Path());
  const auto stored = LocalNotifications::StoredSchedule();
  EXPECT_EQ(Titles(stored), (std::vector<std::string>{"Morning", "\n\nTwo lines down"}));
  EXPECT_EQ(stored[1].fireTime, At(14, 19, 59));
  EXPECT_EQ(stored[1].channelId, "channel_id");

  const std::string listing = LocalNotifications::ListSchedule(stored);
  // One line per reminder: ISO time, title and text, two blanks apart. Line breaks inside a title
  // or text are written as a backslash and an n, so a reminder never spreads over several lines.
  EXPECT_EQ(listing, At(11, 7, 59).ToIsoString() + "  \"Morning\"  \"text of Morning\"\n" + At(14, 19, 59).ToIsoString() +
                         "  \"\\n\\nTwo lines down\"  \"text of \\n\\nTwo lines down\"\n");
  EXPECT_EQ(LocalNotifications::ListSchedule({}), "No reminders are scheduled\n");

  StandIn()->CancelAllScheduled();
  EXPECT_TRUE(LocalNotifications::StoredSchedule().empty());
  EXPECT_FALSE(eng::Settings::HasKey(LocalNotifications::kScheduleKey));
}

TEST_F(LocalNotificationsTest, AReminderThatFallsDueIsShownOnceAndLeavesTheSchedule) {
  auto desktop = std::make_shared<FakeDesktop>();
  auto service = StandIn(desktop);
  service->Schedule(Reminder("Soon", At(10, 10, 30)));
  service->Schedule(Reminder("Later", At(11, 7, 59)));

  // The clock still reads 10:00, half an hour before the first reminder, so these checks must find
  // nothing due.
  eng::FrameRunner::RunSeconds(2);  // the frame checks once a second
  EXPECT_TRUE(desktop->shown.empty());

  // Exactly the fire time of "Soon": a reminder counts as due at that minute, not only after it.
  // Running two seconds leaves room for more than one check, which would show it twice if it
  // stayed in the schedule.
  now_ = At(10, 10, 30);
  eng::FrameRunner::RunSeconds(2);
  EXPECT_EQ(desktop->shown, (std::vector<std::string>{"Soon / text of Soon"}));
  EXPECT_EQ(Titles(service->Scheduled()), (std::vector<std::string>{"Later"}));

  service->CancelAllDisplayed();  // the game comes back
  EXPECT_EQ(desktop->closes, 1);
}

TEST_F(LocalNotificationsTest, RemindersThatFellDueWhileTheGameWasClosedAreDroppedNotShown) {
  StandIn()->Schedule(Reminder("Missed", At(10, 20, 0)));
  {
    // The clock still reads 10:00 on the 10th, ten hours before "Missed" falls due, so this start
    // keeps it and adds "Ahead" beside it.
    auto service = StandIn();
    service->Schedule(Reminder("Ahead", At(12, 8, 0)));
  }
  eng::LogCapture log;
  auto desktop = std::make_shared<FakeDesktop>();
  now_ = At(11, 9, 0);  // the next start, a day later
  // Made after the log capture, so the message is caught whether the dropping happens at
  // construction or in ShowDue. At 09:00 on the 11th "Missed" is 13 hours past and "Ahead" is
  // still 23 hours away.
  auto service = StandIn(desktop);
  service->ShowDue();
  EXPECT_TRUE(desktop->shown.empty());
  EXPECT_EQ(Titles(service->Scheduled()), (std::vector<std::string>{"Ahead"}));
  EXPECT_TRUE(log.Contains("1 reminders fell due while the game was closed: dropped"));
}

TEST_F(LocalNotificationsTest, WithoutADesktopServiceDueRemindersAreSaidOnceAndNothingMore) {
  // No notifier (headless, tests), or one that found no notification service.
  for (bool withBrokenDesktop : {false, true}) {
    SCOPED_TRACE(withBrokenDesktop ? "notifier without a service" : "no notifier");
    // Both passes share one settings store, so the second must not find anything the first left
    // there.
    eng::Settings::DeleteAll();
    auto desktop = std::make_shared<FakeDesktop>();
    desktop->works = false;
    auto service = StandIn(withBrokenDesktop ? desktop : nullptr);
    service->Schedule(Reminder("One", At(10, 10, 1)));
    service->Schedule(Reminder("Two", At(10, 10, 2)));
    eng::LogCapture log;
    now_ = At(10, 11, 0);
    service->ShowDue();
    // Due reminders leave the schedule even when nobody could show them; otherwise they would come
    // up again at every check.
    EXPECT_TRUE(service->Scheduled().empty());
    EXPECT_EQ(log.Count("No desktop notifications in this run: due reminders are not shown"), withBrokenDesktop ? 0u : 1u);
    EXPECT_EQ(log.CountLevel(eng::LogLevel::Warning) + log.CountLevel(eng::LogLevel::Error), 0u);
    // Sets the clock back for the second pass, whose reminders at 10:01 and 10:02 must again lie
    // ahead when they are scheduled.
    now_ = At(10, 10, 0);
  }
}

TEST_F(LocalNotificationsTest, ADamagedStoredScheduleIsLoggedByFieldAndReadsAsEmpty) {
  // Each stored value is paired with a fragment the warning must contain: a line for JSON that
  // breaks off, the expected type for a wrong outer value, and the entry and field, such as
  // [0].fire, for a bad reminder.
  const std::vector<std::pair<std::string, std::string>> damaged = {
      {"[{\"id\": 1", "line 1"},
      {"{\"id\": 1}", "expected an array"},
      {"[{\"id\": 1, \"channel\": \"c\", \"title\": \"t\", \"text\": \"x\"}]", "[0].fire: missing"},
      {"[{\"id\": 1, \"channel\": \"c\", \"title\": \"t\", \"text\": \"x\", \"fire\": \"tomorrow\"}]", "[0].fire: expected an ISO"},
      {"[{\"id\": \"one\", \"channel\": \"c\", \"title\": \"t\", \"text\": \"x\", \"fire\": \"2026-06-10T08:00:00Z\"}]",
       "[0].id: expected"},
  };
  for (const auto& [stored, named] : damaged) {
    SCOPED_TRACE(stored);
    eng::Settings::SetString(LocalNotifications::kScheduleKey, stored);
    eng::LogCapture log;
    EXPECT_TRUE(LocalNotifications::StoredSchedule().empty());
    ASSERT_EQ(log.CountLevel(eng::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.ContainsFragment(named)) << log.Records().front().message;
    // The stand-in sets it aside once and starts a sound schedule over it.
    log.Clear();
    auto service = StandIn();
    service->ShowDue();
    service->Schedule(Reminder("Fresh", At(12, 8, 0)));
    EXPECT_EQ(Titles(LocalNotifications::StoredSchedule()), (std::vector<std::string>{"Fresh"}));
    EXPECT_EQ(log.CountLevel(eng::LogLevel::Warning), 1u);
  }
}

TEST_F(LocalNotificationsTest, TextsThatAreNotUtf8AreScheduledWithTheBadBytesReplaced) {
  // A damaged translation can hand such texts over; the schedule must still be written.
  auto service = StandIn();
  // The bytes c3 ad are a valid UTF-8 letter and must survive, while ff can never occur in UTF-8.
  service->Schedule(Reminder("T\xc3\xadtulo \xff", At(12, 8, 0)));
  const auto stored = LocalNotifications::StoredSchedule();
  ASSERT_EQ(stored.size(), 1u);
  // The bytes ef bf bd are U+FFFD, the replacement character, standing in for the single bad byte.
  EXPECT_EQ(stored[0].title, "T\xc3\xadtulo \xef\xbf\xbd");
  EXPECT_EQ(stored[0].text, "text of T\xc3\xadtulo \xef\xbf\xbd");
}

// A new id is normally the largest kept id plus one: 4 and 2 give 5. Once 2147483647 is taken,
// adding one would overflow an int, so the lowest free id from 1 upwards is used: with 1, 2 and 4
// kept, that is 3.
TEST_F(LocalNotificationsTest, ANewReminderTakesAnIdNoKeptReminderHasEvenAfterTheLargestInt) {
  // Only the id varies. All entries fire on 12 June, after the fixture's clock, so none is dropped
  // as missed and the size check below can count them all.
  const auto storedWithIds = [](std::vector<int> ids) {
    std::string list = "[";
    for (int id : ids)
      list += std::string(list.size() > 1 ? "," : "") + R"({"id": )" + std::to_string(id) +
              R"(, "channel": "c", "title": "t", "text": "x", "fire": "2026-06-12T08:00:00Z"})";
    return list + "]";
  };
  const struct {
    std::vector<int> stored;
    int next;
  } cases[] = {
      {{}, 1},
      {{4, 2}, 5},
      {{2147483646}, 2147483647},
      {{2147483647}, 1},
      {{2, 1, 2147483647, 4}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(storedWithIds(c.stored));
    eng::Settings::SetString(LocalNotifications::kScheduleKey, storedWithIds(c.stored));
    EXPECT_EQ(StandIn()->Schedule(Reminder("New", At(13, 8, 0))), c.next);
    EXPECT_EQ(LocalNotifications::StoredSchedule().size(), c.stored.size() + 1);
  }
}

TEST(LibnotifyNotifierTest, WithoutASessionBusTheFirstReminderSaysSoOnceAndNothingStarts) {
  test::TempFolder runtime;  // a runtime folder without a bus socket
  test::ScopedEnvironment env;
  // With no bus address given and a runtime folder that holds no socket, neither usual way to a
  // session bus is left. Both are set before the notifier is made.
  env.Set("DBUS_SESSION_BUS_ADDRESS", nullptr);
  env.Set("XDG_RUNTIME_DIR", runtime.Path().c_str());
  EXPECT_FALSE(platform::LibnotifyNotifier::HasSessionBus());
  eng::LogCapture log;
  platform::LibnotifyNotifier notifier("Tube Sort");
  EXPECT_FALSE(notifier.Show("One", "text"));
  EXPECT_FALSE(notifier.Show("Two", "text"));
  notifier.CloseAll();
  // The capture covers construction, two failed Shows and CloseAll, so only one of these calls may
  // log, and only once.
  EXPECT_EQ(log.Records().size(), 1u);
  EXPECT_TRUE(log.Contains("Desktop notifications are off: no session bus"));
}

}  // namespace
