// The reminders scheduled when the game goes to the background, and cancelled when it returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "doubles/FakeServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "playerdata/StoreLayout.h"
#include "services/localization/LocalizationController.h"
#include "services/notification/NotificationController.h"
#include "tests/support/TempFolder.h"

using nNotification::NotificationController;

namespace {

// A day far from any change of clocks in either hemisphere, so 14 days ahead keep one offset.
eng::DateTime LocalAt(int hour, int minute) { return *eng::DateTime::Make(2026, 6, 10, hour, minute, 0, 0, eng::DateTimeKind::Local); }

// Gives "06-14 19:59" for 19:59 on 14 June. The year and the seconds are left out, so the schedule
// tests compare to the minute.
std::string Slot(const eng::DateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d %02d:%02d", t.Month(), t.Day(), t.Hour(), t.Minute());
  return text;
}

// Each test runs the controller against fake services and its own settings folder. Started creates
// it and runs the first frame; pausing and resuming the engine then drives the scheduling, and the
// tests read the outcome from the fake notification service.
class NotificationControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Engine::Reset();
    eng::Settings::Open(folder_.Path());
    nLocalization::LocalizationController::Reset();
  }
  void TearDown() override {
    // The fakes are dropped first, while the engine, the language and the settings they were used
    // with are still in place.
    fakes_.reset();
    eng::Engine::Reset();
    nLocalization::LocalizationController::Reset();
    eng::Settings::Close();
  }

  // A controller as the game has it after start-up, its clock at `now`.
  NotificationController& Started(eng::DateTime now) {
    auto& controller = nNotification::CreateNotificationController();
    // Holds a copy of `now`, so time stands still for the controller however many frames run.
    // After the single frame below, the channel is registered and the permission has been asked
    // for.
    controller.clock = [now] { return now; };
    eng::FrameRunner::Run(1);
    return controller;
  }
  // Refers to the live fake, so a reference to its `scheduled` list changes with the next pause or
  // return. Copy the list to keep a batch.
  doubles::FakeNotifications& service() { return *fakes_->notifications; }
  // The English titles the daily (or come-back) texts are, to tell the reminders apart.
  static std::set<std::string> Titles(const std::array<nNotification::NotificationContent, 8>& contents) {
    // Translates into the language selected at the moment of the call, so the result matches
    // posted titles only if the language has not changed since the pause.
    std::set<std::string> titles;
    for (const auto& content : contents) titles.insert(NotificationController::Translate(content.title));
    return titles;
  }

  test::TempFolder folder_;
  // Installed while the fixture is being built, before SetUp and before any controller exists. It
  // is optional so that TearDown can remove it at a chosen moment.
  std::optional<doubles::FakeServices> fakes_{doubles::FakeServices::Install()};
};

struct PauseCase {
  // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
  // underscores.
  const char* name;
  int hour, minute;
  std::vector<std::string> daily;  // the daily slots expected, in the order they are posted
};

class PauseScheduleTest : public NotificationControllerTest, public ::testing::WithParamInterface<PauseCase> {};

// A batch is posted in a fixed order: the 07:59 slots of today and the next three days, the 19:59
// slots of the same days, then the come-back reminders at 19:59, which are 4, 7, 10 and 14 days
// ahead. Slots too close or already past are left out of the daily part.
TEST_P(PauseScheduleTest, SchedulesTheDailySlotsAtLeastFourHoursAwayAndFourComeBackReminders) {
  const PauseCase& c = GetParam();
  auto& controller = Started(LocalAt(c.hour, c.minute));
  // Pausing posts the whole batch at once; no frame has to run before the list is read.
  eng::Engine::Get().SetPaused(true);

  const auto& scheduled = service().scheduled;
  ASSERT_EQ(scheduled.size(), c.daily.size() + 4);
  std::vector<std::string> slots;
  for (const auto& n : scheduled) {
    slots.push_back(Slot(n.fireTime));
    EXPECT_EQ(n.channelId, "channel_id");
    EXPECT_EQ(n.fireTime.Kind(), eng::DateTimeKind::Local);
  }
  std::vector<std::string> expected = c.daily;
  for (const char* comeBack : {"06-14 19:59", "06-17 19:59", "06-20 19:59", "06-24 19:59"}) expected.push_back(comeBack);
  EXPECT_EQ(slots, expected);

  // No daily text twice in one batch; the come-back texts each once.
  std::set<std::string> dailyTitles, comeBackTitles;
  // Tells the two kinds apart by position alone, which works because every daily reminder is
  // posted before the first come-back one.
  for (size_t i = 0; i < c.daily.size(); ++i) dailyTitles.insert(scheduled[i].title);
  for (size_t i = c.daily.size(); i < scheduled.size(); ++i) comeBackTitles.insert(scheduled[i].title);
  // A set drops repeats, so equal sizes mean that no title came twice.
  EXPECT_EQ(dailyTitles.size(), c.daily.size());
  std::set<std::string> allComeBack;
  for (const auto& content : controller.contents2) allComeBack.insert(NotificationController::Translate(content.title));
  EXPECT_EQ(comeBackTitles, allComeBack);
  for (const auto& title : dailyTitles) EXPECT_TRUE(Titles(controller.contents).contains(title)) << title;
}

// The cases close in on the limit for today's slots. A pause at 03:30 is 4 h 29 min before 07:59
// and keeps it. A pause at 16:00 keeps the 19:59 slot, 3 h 59 min ahead, while one at 16:30, with
// 3 h 29 min left, does not.
INSTANTIATE_TEST_SUITE_P(
    Times, PauseScheduleTest,
    ::testing::Values(
        PauseCase{"EarlyMorningTakesAllEight", 3, 30,
                  {"06-10 07:59", "06-11 07:59", "06-12 07:59", "06-13 07:59", "06-10 19:59", "06-11 19:59",
                   "06-12 19:59", "06-13 19:59"}},
        PauseCase{"MorningSkipsTodaysMorning", 10, 0,
                  {"06-11 07:59", "06-12 07:59", "06-13 07:59", "06-10 19:59", "06-11 19:59", "06-12 19:59",
                   "06-13 19:59"}},
        PauseCase{"FourHoursBeforeTheEveningSlotStillTakesIt", 16, 0,
                  {"06-11 07:59", "06-12 07:59", "06-13 07:59", "06-10 19:59", "06-11 19:59", "06-12 19:59",
                   "06-13 19:59"}},
        PauseCase{"AfternoonSkipsTodaysEvening", 16, 30,
                  {"06-11 07:59", "06-12 07:59", "06-13 07:59", "06-11 19:59", "06-12 19:59", "06-13 19:59"}},
        PauseCase{"LateEveningStartsTomorrow", 23, 45,
                  {"06-11 07:59", "06-12 07:59", "06-13 07:59", "06-11 19:59", "06-12 19:59", "06-13 19:59"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotificationControllerTest, ASkippedDailySlotStillUsesUpItsText) {
  // The same draws at 03:30 and at 10:00: the slots after the skipped one get the same texts.
  eng::Random::Seed(7);
  Started(LocalAt(3, 30));
  eng::Engine::Get().SetPaused(true);
  // A copy, because coming back empties the fake's own list on the next line.
  const auto early = service().scheduled;
  eng::Engine::Get().SetPaused(false);

  // The same seed repeats the same draws only from the same starting point. The first batch used
  // eight daily texts out of eight and four come-back texts out of four, so nothing is left over
  // to shift the second.
  eng::Random::Seed(7);
  auto& later = *NotificationController::gInstance;
  later.clock = [] { return LocalAt(10, 0); };
  eng::Engine::Get().SetPaused(true);
  const auto& morning = service().scheduled;
  ASSERT_EQ(early.size(), 12u);
  ASSERT_EQ(morning.size(), 11u);
  // early[0] is today's 07:59 slot, which is gone at 10:00, so morning[0] and early[1] are both
  // tomorrow's 07:59. The shift by one holds through the come-back reminders only if the skipped
  // slot drew its text too.
  for (size_t i = 0; i < morning.size(); ++i) EXPECT_EQ(morning[i].title, early[i + 1].title) << i;
  // All eight daily texts serve the eight slots of one batch.
  std::set<std::string> titles;
  for (size_t i = 0; i < 8; ++i) titles.insert(early[i].title);
  EXPECT_EQ(titles, Titles(later.contents));
}

TEST_F(NotificationControllerTest, ComingBackCancelsEveryReminderAndTheNextPauseSchedulesAFreshBatch) {
  Started(LocalAt(10, 0));
  eng::Engine::Get().SetPaused(true);
  // At 10:00 seven daily slots remain, today's 07:59 being past, and the four come-back reminders
  // make eleven.
  ASSERT_EQ(service().scheduled.size(), 11u);
  eng::Engine::Get().SetPaused(false);
  // Exactly one of each after start-up, a pause and a return, so neither starting nor pausing
  // cancels anything in this sequence.
  EXPECT_EQ(service().cancelDisplayed, 1);
  EXPECT_EQ(service().cancelScheduled, 1);
  EXPECT_TRUE(service().scheduled.empty());

  eng::Engine::Get().SetPaused(true);
  EXPECT_EQ(service().scheduled.size(), 11u);
}

TEST_F(NotificationControllerTest, StartRegistersTheChannelAndAsksForThePermissionOncePerInstall) {
  // Set before Started, because the request is made during start-up and would otherwise get the
  // fake's default answer.
  service().answer = platform::NotificationPermission::Denied;
  Started(LocalAt(10, 0));
  ASSERT_EQ(service().groups.size(), 1u);
  EXPECT_EQ(service().groups[0].id, "Main");
  EXPECT_EQ(service().groups[0].name, "Main notifications");
  ASSERT_EQ(service().channels.size(), 1u);
  const auto& channel = service().channels[0];
  EXPECT_EQ(channel.id, "channel_id");
  EXPECT_EQ(channel.name, "Default Channel");
  EXPECT_EQ(channel.description, "Generic notifications");
  EXPECT_EQ(channel.group, "Main");
  EXPECT_EQ(channel.importance, 3);
  EXPECT_EQ(service().permissionRequests, 1);
  // The flag records that the question was put, not that it was granted: it is stored although the
  // answer was no.
  EXPECT_EQ(eng::Settings::GetString(nController::StoreLayout::kIsRequestNotification), "true");

  // A later launch, the answer having been no: it does not ask again, and still schedules.
  eng::Engine::Reset();
  Started(LocalAt(10, 0));
  EXPECT_EQ(service().permissionRequests, 1);
  eng::Engine::Get().SetPaused(true);
  EXPECT_EQ(service().scheduled.size(), 11u);
}

TEST_F(NotificationControllerTest, ThePermissionRequestWaitsFrameByFrameWhileTheAnswerIsPending) {
  service().answer = platform::NotificationPermission::Pending;
  auto& controller = Started(LocalAt(10, 0));
  // Five more frames without an answer must neither repeat the request nor end the wait with an
  // error.
  eng::FrameRunner::Run(5);
  EXPECT_EQ(service().permissionRequests, 1);
  // `answer` is what the request returned, while `permission` is the state that the waiting
  // routine finds afterwards; changing the latter ends the wait.
  service().permission = platform::NotificationPermission::Granted;
  eng::FrameRunner::Run(1);
  // Nothing is asked again and the waiting routine has ended with the controller alive.
  EXPECT_EQ(service().permissionRequests, 1);
  EXPECT_EQ(NotificationController::gInstance, &controller);
}

TEST_F(NotificationControllerTest, RemindersArePostedInThePlayersLanguage) {
  nLocalization::LocalizationController::SelectLanguage("German");
  // A pause at 03:30 posts all eight daily and all four come-back texts, so the titles below are
  // present whatever was drawn. At 10:00 one daily text would be left out at random.
  Started(LocalAt(3, 30));
  eng::Engine::Get().SetPaused(true);
  std::set<std::string> titles;
  for (const auto& n : service().scheduled) titles.insert(n.title);
  EXPECT_TRUE(titles.contains("Müde?"));
  EXPECT_TRUE(titles.contains("Lange nicht gesehen"));
  EXPECT_FALSE(titles.contains("Feeling tired?"));
}

TEST_F(NotificationControllerTest, DrawingRefillsAnEmptyPoolAndRepeatsOnlyAfterEveryNumberWasDrawn) {
  std::vector<int> pool;
  std::vector<int> drawn;
  // The pool is passed in and changed by each call. It starts empty, so the first draw fills it
  // with 0 to 3 and takes one; the fifth draw finds it empty and fills it again.
  for (int i = 0; i < 8; ++i) drawn.push_back(NotificationController::DrawContent(pool, 4));
  // The eighth draw takes the last number and leaves the pool empty, since refilling waits for the
  // next draw.
  EXPECT_TRUE(pool.empty());
  for (int round = 0; round < 2; ++round) {
    std::vector<int> part(drawn.begin() + round * 4, drawn.begin() + round * 4 + 4);
    // The order within a round is random, so each group of four is sorted before it is compared
    // with 0 to 3.
    std::sort(part.begin(), part.end());
    EXPECT_EQ(part, (std::vector<int>{0, 1, 2, 3})) << "round " << round;
  }
}

TEST_F(NotificationControllerTest, TestNotiPostsTheFirstDailyTextThirtySecondsAhead) {
  auto& controller = Started(LocalAt(10, 0));
  controller.TestNoti();
  // The game was never paused here, so the list holds nothing but the test reminder.
  ASSERT_EQ(service().scheduled.size(), 1u);
  EXPECT_EQ(service().scheduled[0].title, "Feeling tired?");
  // Counted from the controller's own clock, which gives 10:00:30.
  EXPECT_EQ(service().scheduled[0].fireTime, LocalAt(10, 0).AddSeconds(30));
}

}  // namespace
