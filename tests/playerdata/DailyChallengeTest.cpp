// The daily challenge's month check at start-up and the month grids its calendar shows.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "playerdata/daily/CalendarMonth.h"
#include "playerdata/daily/DailyChallengeManager.h"
#include "tests/playerdata/PlayerDataFixture.h"

namespace {

using eng::DateTime;
using nDailyChallenge::DailyChallengeManager;

// Tests here pin the clock with FixNow, which would outlast the test; TearDown gives the real time
// back before the store is closed down by the base class.
class DailyChallengeTest : public test::FreshStore {
 protected:
  void TearDown() override {
    DateTime::ReleaseNow();
    FreshStore::TearDown();
  }
};

// The stored month only moves forward. A clock set back from May to April keeps May, so going back
// and forth cannot start the same month twice, while unreadable text is treated like no stored
// month and replaced by the current one.
TEST_F(DailyChallengeTest, TheStoredMonthMovesOnOnlyWhenANewMonthHasBegun) {
  struct Case {
    const char* name;
    const char* stored;  // the stored JSON text; null: nothing stored yet
    DateTime now;
    const char* after;   // the stored JSON text after the check
    bool newMonth;
  };
  const Case cases[] = {
      {"first run", nullptr, *DateTime::Make(2024, 5, 17, 9, 30), R"("2024-05-01T00:00:00")", true},
      {"same month, last minute", R"("2024-05-01T00:00:00")", *DateTime::Make(2024, 5, 31, 23, 59, 59),
       R"("2024-05-01T00:00:00")", false},
      {"first minute of the next month", R"("2024-05-01T00:00:00")", *DateTime::Make(2024, 6, 1),
       R"("2024-06-01T00:00:00")", true},
      {"into a new year", R"("2024-12-01T00:00:00")", *DateTime::Make(2025, 1, 2, 8), R"("2025-01-01T00:00:00")", true},
      {"clock set back a month", R"("2024-05-01T00:00:00")", *DateTime::Make(2024, 4, 20), R"("2024-05-01T00:00:00")",
       false},
      {"unreadable text", R"("last spring")", *DateTime::Make(2024, 3, 3), R"("2024-03-01T00:00:00")", true},
  };
  for (const Case& c : cases) {
    // Clears what the previous case stored, so a null entry really means a missing key.
    eng::Settings::DeleteKey("DailyChallengeThisMonth");
    if (c.stored) eng::Settings::SetString("DailyChallengeThisMonth", c.stored);
    // The clock and the stored text must both be in place before Init, which compares them.
    DateTime::FixNow(c.now);
    eng::LogCapture log;
    DailyChallengeManager::Init();
    // The fallback text keeps a missing key apart from an empty value in the failure message.
    EXPECT_EQ(eng::Settings::FindString("DailyChallengeThisMonth").value_or("<none>"), c.after) << c.name;
    // The log line is the sign that a new month was prepared; it must appear once when the month
    // moves and not at all otherwise.
    EXPECT_EQ(log.Count("CreateNewMonth"), c.newMonth ? 1u : 0u) << c.name;
    // The stored text has no zone suffix, and the month must not gain a zone when it is held or
    // read back.
    EXPECT_EQ(DailyChallengeManager::ThisMonth().Value().Kind(), eng::DateTimeKind::Unspecified) << c.name;
  }
}

// The first Init finds an empty store and begins February; the second finds that month stored and
// leaves it. One capture spans both calls, so the count of one covers them together.
TEST_F(DailyChallengeTest, ASecondCheckInTheSameMonthPreparesNothing) {
  DateTime::FixNow(*DateTime::Make(2024, 2, 29, 12));
  eng::LogCapture log;
  DailyChallengeManager::Init();
  DailyChallengeManager::Init();
  EXPECT_EQ(log.Count("CreateNewMonth"), 1u);
}

// One month with its expected place in a grid whose weeks begin on Monday.
struct Grid {
  const char* name;
  int year, month;
  int firstColumn;  // Monday 0 ... Sunday 6
  int days;
};

TEST(CalendarMonth, EachMonthStartsInItsWeekdaysColumnAndFillsOnlyItsDays) {
  const Grid grids[] = {
      {"begins on a Sunday", 2024, 9, 6, 30},
      {"begins on a Monday", 2024, 7, 0, 31},
      {"leap February", 2024, 2, 3, 29},
      {"common February", 2023, 2, 2, 28},
      {"February of a century year", 2100, 2, 0, 28},
      {"February of a 400th year", 2000, 2, 1, 29},
      {"31 days from a Saturday: six weeks", 2025, 3, 5, 31},
      {"31 days from a Sunday: the grid's last row", 2024, 12, 6, 31},
  };
  for (const Grid& g : grids) {
    // A date in the middle of the month, with a time of day, shows that the grid depends on the
    // year and month alone.
    const auto month = nDailyChallenge::MakeCalendarMonth(*DateTime::Make(g.year, g.month, 15, 18));
    EXPECT_EQ(month.year, g.year) << g.name;
    EXPECT_EQ(month.month, g.month) << g.name;
    EXPECT_EQ(month.firstColumn, g.firstColumn) << g.name;
    EXPECT_EQ(month.days, g.days) << g.name;
    for (int i = 0; i < nDailyChallenge::kCalendarCells; ++i) {
      // A cell holds its day number, or 0 when it lies outside the month. For February 2024, with
      // first column 3 and 29 days, cell 3 holds 1, cell 31 holds 29 and cell 32 is 0 again.
      // December 2024 reaches furthest, with day 31 in cell 36.
      const int expected = i >= g.firstColumn && i < g.firstColumn + g.days ? i - g.firstColumn + 1 : 0;
      EXPECT_EQ(month.cells[size_t(i)], expected) << g.name << ", cell " << i;
    }
  }
}

// Neither part is padded: a one-digit month and a three-digit year appear as they are.
TEST(CalendarMonth, TheCaptionHasNoLeadingZeros) {
  EXPECT_EQ(nDailyChallenge::MonthYearCaption(2024, 5), "5 - 2024");
  EXPECT_EQ(nDailyChallenge::MonthYearCaption(2025, 12), "12 - 2025");
  EXPECT_EQ(nDailyChallenge::MonthYearCaption(987, 1), "1 - 987");
}

}  // namespace
