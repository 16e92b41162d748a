/*
 * Checks a date and time value that counts in ticks and carries a kind: unspecified, UTC or local
 * with an offset. The tests go from ISO text to value and back, through calendar arithmetic and
 * through conversion between local time and UTC. Those that need a known system zone set TZ
 * through a guard object. A fixed "now" is shared by the whole process, so the test that sets it
 * must release it again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"

namespace {

using eng::DateTime;
using eng::DateTimeKind;

// A fixed zone with summer time (POSIX rules, no zone database needed) for the test's duration.
class ZoneGuard {
 public:
  explicit ZoneGuard(const char* zone) {
    // The old value is copied before setenv runs, since setenv may invalidate the pointer that
    // getenv returned.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneGuard() {
    // With no TZ before the test the optional is empty and the variable is removed, because an
    // empty TZ is not the same as none. The tzset call then makes the C library read the variable
    // again.
    old_ ? setenv("TZ", old_->c_str(), 1) : unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

struct RoundTrip {
  const char* text;
  DateTimeKind kind;
};

TEST(DateTimeTest, CanonicalTextRoundTripsWithItsKind) {
  // The cases include the first and the last representable second of the calendar. An offset of
  // +00:00 must stay Local and not turn into "Z".
  const RoundTrip cases[] = {
      {"1970-01-01T00:00:00", DateTimeKind::Unspecified},
      {"0001-01-01T00:00:00", DateTimeKind::Unspecified},
      {"2024-02-29T23:59:59.5Z", DateTimeKind::Utc},
      {"9999-12-31T23:59:59.9999999Z", DateTimeKind::Utc},
      {"2024-03-05T14:07:09.1234567+07:00", DateTimeKind::Local},
      {"2023-11-05T01:30:00-05:30", DateTimeKind::Local},
      {"2023-11-05T01:30:00.0000001+00:00", DateTimeKind::Local},
  };
  for (const auto& c : cases) {
    const auto parsed = DateTime::ParseIso(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(parsed->ToIsoString(), c.text);
    EXPECT_EQ(parsed->Kind(), c.kind) << c.text;
  }
}

TEST(DateTimeTest, FractionIsWrittenOnlyWhenNonZeroWithoutTrailingZeros) {
  EXPECT_EQ(DateTime::ParseIso("2024-01-01T00:00:00.5000000Z")->ToIsoString(), "2024-01-01T00:00:00.5Z");
  EXPECT_EQ(DateTime::ParseIso("2024-01-01T00:00:00.000Z")->ToIsoString(), "2024-01-01T00:00:00Z");
  // The seventh argument counts ten-millionths of a second, so 1200000 is 0.12 and is written as
  // ".12".
  EXPECT_EQ(DateTime::Make(2024, 1, 1, 8, 5, 3, 1200000)->ToIsoString(), "2024-01-01T08:05:03.12");
  EXPECT_EQ(DateTime::UnixEpoch().ToIsoString(), "1970-01-01T00:00:00Z");
}

TEST(DateTimeTest, ImpossibleOrMalformedTextIsRejected) {
  // Each dated text breaks one rule, such as 29 February in a common year, hour 24, an offset hour
  // of one digit, a dot without digits or an offset of 15 hours.
  for (const char* text :
       {"", "2023-02-29T00:00:00", "2024-13-01T00:00:00", "2024-01-01 00:00:00", "2024-01-01T24:00:00",
        "2024-01-01T00:60:00", "2024-01-01T00:00:00+1:00", "2024-01-01T00:00:00Zjunk", "2024-01-01T00:00:00.",
        "2024-01-01T00:00:00+15:00", "2024-1-01T00:00:00", "not a date"})
    EXPECT_FALSE(DateTime::ParseIso(text).has_value()) << text;
}

TEST(DateTimeTest, LocalTimesCarryTheSystemZonesOffsetIncludingSummerTime) {
  // In this rule standard time is five hours behind UTC, and summer time runs from the second
  // Sunday of March to the first Sunday of November.
  ZoneGuard zone("EST5EDT,M3.2.0,M11.1.0");
  const auto winter = DateTime::Make(2024, 1, 15, 12, 0, 0, 0, DateTimeKind::Local);
  const auto summer = DateTime::Make(2024, 7, 1, 12, 0, 0, 0, DateTimeKind::Local);
  EXPECT_EQ(winter->ToIsoString(), "2024-01-15T12:00:00-05:00");
  EXPECT_EQ(summer->ToIsoString(), "2024-07-01T12:00:00-04:00");
  EXPECT_EQ(summer->ToUtc().ToIsoString(), "2024-07-01T16:00:00Z");
  EXPECT_EQ(DateTime::ParseIso("2024-07-01T16:00:00Z")->ToLocal().ToIsoString(), "2024-07-01T12:00:00-04:00");
  EXPECT_EQ(winter->AddMonths(6).ToIsoString(), "2024-07-15T12:00:00-04:00");  // offset follows the new date

  const DateTime now = DateTime::Now();
  EXPECT_EQ(now.Kind(), DateTimeKind::Local);
  // Both offsets are accepted because the test may run in either season.
  EXPECT_TRUE(now.UtcOffsetMinutes() == -300 || now.UtcOffsetMinutes() == -240);
  const auto apart = now.ToUtc().Ticks() - DateTime::UtcNow().Ticks();
  // The two clock readings are taken one after the other, so a few seconds of slack are allowed.
  EXPECT_LT(apart < 0 ? -apart : apart, 5 * DateTime::kTicksPerSecond);
}

TEST(DateTimeTest, CalendarArithmeticAndFields) {
  const DateTime d = *DateTime::Make(2024, 1, 31, 22, 30, 15, 0, DateTimeKind::Utc);
  // A day the target month lacks is cut to its last day: 31 January gives 29 February in 2024 and
  // 28 February in 2025.
  EXPECT_EQ(d.AddMonths(1).ToIsoString(), "2024-02-29T22:30:15Z");
  EXPECT_EQ(d.AddMonths(13).ToIsoString(), "2025-02-28T22:30:15Z");
  EXPECT_EQ(d.AddMonths(-2).ToIsoString(), "2023-11-30T22:30:15Z");
  EXPECT_EQ(d.AddDays(1).ToIsoString(), "2024-02-01T22:30:15Z");
  EXPECT_EQ(d.Date().ToIsoString(), "2024-01-31T00:00:00Z");
  EXPECT_EQ(DateTime::Make(2024, 3, 5)->DayOfWeek(), 2);  // a Tuesday
  EXPECT_EQ(DateTime::Make(1970, 1, 1)->DayOfWeek(), 4);  // a Thursday
  EXPECT_EQ(d.Year(), 2024);
  EXPECT_EQ(d.Month(), 1);
  EXPECT_EQ(d.Day(), 31);
  EXPECT_EQ(d.Hour(), 22);
  EXPECT_EQ(d.Minute(), 30);
  EXPECT_EQ(d.Second(), 15);
  EXPECT_FALSE(DateTime::Make(2023, 2, 29).has_value());
  EXPECT_TRUE(*DateTime::Make(2024, 1, 1) < *DateTime::Make(2024, 1, 2));
}

TEST(DateTimeTest, AFixedNowIsReadAsTheLocalWallClockUntilReleased) {
  ZoneGuard zone("EST5EDT,M3.2.0,M11.1.0");
  struct Case {
    DateTime fixed;
    const char* now;
    const char* utcNow;
  };
  // Unspecified and UTC values are both read as wall time in the test's zone: 23:30 UTC in January
  // becomes 23:30-05:00, which is 04:30 UTC the next day. A local value keeps its own offset of
  // 420 minutes, so 08:00 there is 01:00 UTC.
  const Case cases[] = {
      {*DateTime::Make(2024, 7, 1, 23, 30), "2024-07-01T23:30:00-04:00", "2024-07-02T03:30:00Z"},
      {*DateTime::Make(2024, 1, 31, 23, 30, 0, 0, DateTimeKind::Utc), "2024-01-31T23:30:00-05:00",
       "2024-02-01T04:30:00Z"},
      {*DateTime::MakeLocal(2024, 3, 5, 8, 0, 0, 0, 420), "2024-03-05T08:00:00+07:00", "2024-03-05T01:00:00Z"},
  };
  for (const Case& c : cases) {
    DateTime::FixNow(c.fixed);
    EXPECT_TRUE(DateTime::IsNowFixed());
    EXPECT_EQ(DateTime::Now().ToIsoString(), c.now);
    EXPECT_EQ(DateTime::UtcNow().ToIsoString(), c.utcNow);
  }
  DateTime::ReleaseNow();
  EXPECT_FALSE(DateTime::IsNowFixed());
  const int64_t seconds = (DateTime::UtcNow().Ticks() - DateTime::UnixEpoch().Ticks()) / DateTime::kTicksPerSecond;
  EXPECT_NEAR(double(seconds), double(std::time(nullptr)), 5.0) << "the system clock again";
}

}  // namespace
