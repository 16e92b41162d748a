// The real game schedules its reminders through the local stand-in when it goes to the
// background, and clears them when it comes back.
#include <gtest/gtest.h>

#include <memory>

#include "app/game/Boot.h"
#include "app/game/HeadlessGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "platform/LocalServices.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(GameRemindersTest, ThePausedGameKeepsItsBatchInTheStoreUntilItIsBack) {
  game::ResetProcess();
  test::TempFolder folder("tubesort-reminders");
  {
    game::HeadlessOptions options;
    options.dataDir = folder.Path();
    options.quiet = true;
    game::HeadlessGame game(options);
    ASSERT_TRUE(game.Open());
    eng::Engine::Get().SetPaused(true);
    game.Step(2);
    // Whatever the hour: the four come-back reminders and six to eight daily ones.
    const auto batch = platform::LocalNotifications::StoredSchedule();
    EXPECT_GE(batch.size(), 10u);
    EXPECT_LE(batch.size(), 12u);
    for (const auto& reminder : batch) EXPECT_EQ(reminder.channelId, "channel_id");
    EXPECT_EQ(eng::Settings::GetString("isRequestNotification"), "true");

    eng::Engine::Get().SetPaused(false);
    EXPECT_TRUE(platform::LocalNotifications::StoredSchedule().empty());
    eng::Engine::Get().SetPaused(true);  // the game ends in the background
  }
  // The batch outlives the run, as on a device.
  eng::Settings::Open(folder.Path());
  EXPECT_GE(platform::LocalNotifications::StoredSchedule().size(), 10u);
  eng::Settings::Close();
  game::ResetProcess();
}

}  // namespace
