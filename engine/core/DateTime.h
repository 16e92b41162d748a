#pragma once
// A calendar date and time of day with 100-nanosecond precision and a kind: Unspecified (a wall
// clock reading with no zone), Utc, or Local (a wall clock reading together with its UTC offset).
// Text form: the ISO 8601 round-trip form, "2024-03-05T14:07:09.5+07:00" — the fraction only
// when non-zero (trailing zeros dropped), then the offset for Local, "Z" for Utc, nothing for
// Unspecified. Comparisons look at the wall clock reading only, not at the kind.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = kTicksPerSecond * 86'400;

  // 0001-01-01T00:00:00, unspecified.
  constexpr DateTime() = default;

  // A validated date-time; nullopt for an impossible date or time. A Local value takes the
  // offset the system's time zone has at that wall clock reading.
  static std::optional<DateTime> Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                      int64_t fractionTicks = 0, DateTimeKind kind = DateTimeKind::Unspecified);
  // A Local value with an explicit offset (as read from text), minutes east of UTC.
  static std::optional<DateTime> MakeLocal(int year, int month, int day, int hour, int minute, int second,
                                           int64_t fractionTicks, int utcOffsetMinutes);
  static DateTime UtcNow();
  static DateTime Now();        // Local, with the system's current offset
  // The clock seam: while a moment is fixed, Now answers it as a Local reading (an Unspecified
  // or Utc value is read as the local wall clock) and UtcNow its UTC equivalent, so tests and
  // tools can say what "today" is. The fixed moment does not advance. Released (the start),
  // both read the system clock.
  static void FixNow(const DateTime& localNow);
  static void ReleaseNow();
  static bool IsNowFixed();
  static DateTime UnixEpoch();  // 1970-01-01T00:00:00Z

  static std::optional<DateTime> ParseIso(std::string_view text);
  std::string ToIsoString() const;

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int64_t FractionTicks() const { return ticks_ % kTicksPerSecond; }
  int DayOfWeek() const;  // 0 = Sunday
  DateTimeKind Kind() const { return kind_; }
  int UtcOffsetMinutes() const { return offsetMinutes_; }  // non-zero only for Local
  int64_t Ticks() const { return ticks_; }                 // of the wall clock reading

  DateTime Date() const;  // midnight of the same day, same kind
  DateTime AddTicks(int64_t ticks) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddDays(int days) const;
  DateTime AddMonths(int months) const;  // the day is clamped to the target month's length
  // Arithmetic keeps the kind; a Local result takes the system zone's offset at its new time.
  // The usual conventions for an Unspecified value: ToUtc reads it as local time, ToLocal as UTC.
  DateTime ToUtc() const;
  DateTime ToLocal() const;

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);

  friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
  friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) { return a.ticks_ <=> b.ticks_; }

 private:
  constexpr DateTime(int64_t ticks, DateTimeKind kind, int offsetMinutes)
      : ticks_(ticks), kind_(kind), offsetMinutes_(offsetMinutes) {}
  static int LocalOffsetMinutesAtUtc(int64_t utcTicks);
  static int LocalOffsetMinutesAtWallClock(int64_t wallTicks);

  int64_t ticks_ = 0;  // 100 ns steps since 0001-01-01T00:00:00 of the wall clock reading
  DateTimeKind kind_ = DateTimeKind::Unspecified;
  int offsetMinutes_ = 0;
};

}  // namespace eng
