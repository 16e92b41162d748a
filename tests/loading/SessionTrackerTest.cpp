// One counted session per launch that lasts ten seconds of real time, whatever the time scale;
// none for a shorter launch, none for a return from the background; the first five counts
// each send their own attribution token.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/loading/LoadingFixture.h"
#include "tracking/AdjustEventTracking.h"

using namespace testing_loading;
using nTracker::AdjustEventTracking;

namespace {

// Shared steps for the tests below: they move the clock forward frame by frame, then compare the
// stored count with the tokens the fake attribution service has received.
class SessionTrackerTest : public LoadingTest {
 protected:
  // Steps until `seconds` of real time have passed since the game was booted.
  void RunUntilRealTime(double seconds) {
    while (eng::Time::UnscaledTime() + 1e-6 < seconds) Step();
  }
  // Reads the count through the same accessor the tracking code offers, so a damaged stored value
  // shows up here as that accessor repairs it.
  int Sessions() { return AdjustEventTracking::SeasonCount().Value(); }
  const std::vector<std::string>& Sent() { return fakes_->attribution->events; }
};

struct ScaleCase {
  // Becomes the end of the test's name, so it may hold only letters and digits and must differ
  // between cases.
  const char* name;
  float timeScale;
};

class SessionTimeTest : public SessionTrackerTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(SessionTimeTest, CountsOnceTenSecondsOfRealTimeAfterStartThenGoes) {
  eng::LogCapture log;
  StartLoading();
  // Ten seconds of scaled time would never pass at scale 0 and would be over after 2.5 real
  // seconds at scale 4, so both cases fail if the tracker uses the scaled clock.
  eng::Time::SetTimeScale(GetParam().timeScale);
  // The loop ends on the first frame at or past 9.9, so a step must be shorter than 0.1 seconds
  // for this check to fall before the limit.
  RunUntilRealTime(9.9);
  EXPECT_EQ(Sessions(), 0);
  EXPECT_FALSE(log.Contains("OnIncreaseSeason"));
  ASSERT_NE(eng::GetWorld().Find("SessionTracker"), nullptr) << "kept across the scene load";
  RunUntilRealTime(10.05);
  EXPECT_EQ(Sessions(), 1);
  EXPECT_EQ(log.Count("OnIncreaseSeason"), 1u);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"fs_total_session_1"}));
  Step();
  EXPECT_EQ(eng::GetWorld().Find("SessionTracker"), nullptr) << "the tracker removes itself";
  // A timer that repeated would have counted again at 20 seconds.
  RunUntilRealTime(25);
  EXPECT_EQ(Sessions(), 1) << "one count per launch";
}

INSTANTIATE_TEST_SUITE_P(TimeScales, SessionTimeTest,
                         ::testing::Values(ScaleCase{"Running", 1}, ScaleCase{"Paused", 0}, ScaleCase{"Fast", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionTrackerTest, EachLaunchCountsOnceAndAShortOneCountsNone) {
  StartLoading();
  RunUntilRealTime(11);
  EXPECT_EQ(Sessions(), 1);

  RestartProcess();  // closed within ten seconds
  StartLoading();
  RunUntilRealTime(9.5);
  RestartProcess();
  EXPECT_EQ(Sessions(), 1);

  StartLoading();
  // To the background and back: the same launch.
  RunUntilRealTime(3);
  eng::Engine::Get().SetFocused(false);
  eng::Engine::Get().SetPaused(true);
  // Real time has to go on while the game is paused, or this loop would not end.
  RunUntilRealTime(5);
  eng::Engine::Get().SetPaused(false);
  eng::Engine::Get().SetFocused(true);
  // This leaves 25 seconds after the return, enough for a timer started afresh at 5 to count a
  // second time. The expected 2 is one from the first launch and one from this one.
  RunUntilRealTime(30);
  EXPECT_EQ(Sessions(), 2);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"fs_total_session_2"}));
}

struct MilestoneCase {
  const char* name;
  // The raw text of the setting, so that a case can hold something that is not a number.
  const char* storedBefore;  // nullptr: no count stored yet
  int countAfter;
  const char* token;  // nullptr: none sent
};

class SessionMilestoneTest : public SessionTrackerTest, public ::testing::WithParamInterface<MilestoneCase> {};

TEST_P(SessionMilestoneTest, TheFirstFiveCountsEachSendTheirToken) {
  const MilestoneCase& c = GetParam();
  StartLoading();
  // Written past the accessor, and after loading has started, so the call below is the first to
  // count on top of it.
  if (c.storedBefore) eng::Settings::SetString("SeasonCount", c.storedBefore);
  AdjustEventTracking::OnIncreaseSeason();
  EXPECT_EQ(Sessions(), c.countAfter);
  EXPECT_EQ(eng::Settings::FindString("SeasonCount").value_or(""), std::to_string(c.countAfter)) << "stored";
  if (c.token)
    EXPECT_EQ(Sent(), (std::vector<std::string>{c.token}));
  else
    EXPECT_TRUE(Sent().empty());
}

// The limit lies between "4", which becomes 5 and still sends a token, and "5", which becomes 6
// and sends none. Damaged values count as zero: "-7" gives 1, not -6.
INSTANTIATE_TEST_SUITE_P(Counts, SessionMilestoneTest,
                         ::testing::Values(MilestoneCase{"FirstLaunch", nullptr, 1, "fs_total_session_1"},
                                           MilestoneCase{"Third", "2", 3, "fs_total_session_3"},
                                           MilestoneCase{"Fifth", "4", 5, "fs_total_session_5"},
                                           MilestoneCase{"Sixth", "5", 6, nullptr},
                                           MilestoneCase{"DamagedNegative", "-7", 1, "fs_total_session_1"},
                                           MilestoneCase{"Unreadable", "\"x\"", 1, "fs_total_session_1"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
