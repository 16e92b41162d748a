/*
 * Represents a date-time as one count of 100 ns ticks of the wall clock reading since 0001-01-01,
 * plus a kind and, for Local, a UTC offset in minutes. Parts are validated first and then folded
 * into ticks; the getters split ticks back into whole days, which go through the chrono calendar,
 * and a remainder within the day. Offsets come from the C library's zone rules or from parsed text
 * and are stored, so converting a Local value to UTC is plain subtraction. Both readings of the
 * current time first consult one shared optional that, while set, replaces the system clock.
 */
#include "engine/core/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace eng {
namespace {

using namespace std::chrono;
using TickDuration = duration<int64_t, std::ratio<1, DateTime::kTicksPerSecond>>;

// Chrono's sys_days counts from 1970-01-01; adding this shift makes 0001-01-01 day 0.
constexpr int64_t kDaysFromYearOneToUnixEpoch = 719'162;
constexpr int64_t kUnixEpochTicks = kDaysFromYearOneToUnixEpoch * DateTime::kTicksPerDay;
constexpr int64_t kTicksPerMinute = DateTime::kTicksPerSecond * 60;
constexpr int kMaxOffsetMinutes = 14 * 60;

// Expects a date that has already been checked, since the calendar conversion needs a real month.
int64_t DaysSinceYearOne(int y, int m, int d) {
  const sys_days date = year{y} / month{unsigned(m)} / day{unsigned(d)};
  return date.time_since_epoch().count() + kDaysFromYearOneToUnixEpoch;
}

// Expects ticks of zero or more: the division truncates toward zero, which matches the start of
// the day only from year one on.
year_month_day CivilDate(int64_t ticks) {
  const int64_t daysSinceYearOne = ticks / DateTime::kTicksPerDay;
  return year_month_day{sys_days{days{daysSinceYearOne - kDaysFromYearOneToUnixEpoch}}};
}

int64_t TimeOfDay(int64_t ticks) { return ticks % DateTime::kTicksPerDay; }

// The month is tested before DaysInMonth is asked for its length. 2023-02-29 fails because 29 >
// 28, and 23:59:60 fails because leap seconds have no tick value.
bool ValidParts(int y, int mo, int d, int h, int mi, int s, int64_t fraction) {
  return y >= 1 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= DateTime::DaysInMonth(y, mo) && h >= 0 &&
         h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60 && fraction >= 0 && fraction < DateTime::kTicksPerSecond;
}

int64_t PartsToTicks(int y, int mo, int d, int h, int mi, int s, int64_t fraction) {
  // Widening the hour makes the whole sum 64-bit; a late hour times ten million ticks would
  // overflow an int. 00:01:01 gives 61 s, or 610,000,000 ticks.
  return DaysSinceYearOne(y, mo, d) * DateTime::kTicksPerDay + (int64_t(h) * 3600 + mi * 60 + s) * DateTime::kTicksPerSecond +
         fraction;
}

// Rounds down rather than toward zero: one tick before 1970 divides to 0 with a remainder and so
// becomes -1, while exactly -10,000,000 ticks stays at -1.
time_t ToUnixSeconds(int64_t ticks) {
  const int64_t sinceEpoch = ticks - kUnixEpochTicks;
  const int64_t seconds = sinceEpoch / DateTime::kTicksPerSecond;
  return time_t(sinceEpoch < 0 && sinceEpoch % DateTime::kTicksPerSecond != 0 ? seconds - 1 : seconds);
}

// Reads exactly `count` digits at `at`, advancing it.
bool ReadDigits(std::string_view text, size_t& at, size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // The position moves only once every digit has been read; on failure it is unchanged, though the
  // value may be partly built.
  at += count;
  return true;
}

bool Expect(std::string_view text, size_t& at, char wanted) {
  if (at >= text.size() || text[at] != wanted) return false;
  ++at;
  return true;
}

// ".d{1,}" after the seconds: the first seven digits count, later ones are dropped.
bool ReadFraction(std::string_view text, size_t& at, int64_t& fraction) {
  fraction = 0;
  // A missing fraction is valid and means zero, leaving the position for the zone suffix.
  if (at >= text.size() || text[at] != '.') return true;
  ++at;
  size_t digits = 0;
  int64_t scale = DateTime::kTicksPerSecond;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    // The scale is the tick worth of the current digit: ".25" adds 2 * 1,000,000 and 5 * 100,000,
    // giving 2,500,000. At the seventh digit it reaches 1, the smallest step.
    if (digits < 7) {
      scale /= 10;
      fraction += (text[at] - '0') * scale;
    }
    ++digits;
    ++at;
  }
  return digits > 0;
}

}  // namespace

bool DateTime::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DateTime::DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Keeps the table index in range; a length of 0 also means that no day can fit.
  if (m < 1 || m > 12) return 0;
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

std::optional<DateTime> DateTime::Make(int y, int mo, int d, int h, int mi, int s, int64_t fraction, DateTimeKind kind) {
  if (!ValidParts(y, mo, d, h, mi, s, fraction)) return std::nullopt;
  const int64_t ticks = PartsToTicks(y, mo, d, h, mi, s, fraction);
  // The lookup works on the wall clock reading, so the ticks must be computed first.
  const int offset = kind == DateTimeKind::Local ? LocalOffsetMinutesAtWallClock(ticks) : 0;
  return DateTime(ticks, kind, offset);
}

std::optional<DateTime> DateTime::MakeLocal(int y, int mo, int d, int h, int mi, int s, int64_t fraction,
                                            int utcOffsetMinutes) {
  if (!ValidParts(y, mo, d, h, mi, s, fraction) || utcOffsetMinutes < -kMaxOffsetMinutes ||
      utcOffsetMinutes > kMaxOffsetMinutes)
    return std::nullopt;
  // The given offset is kept as it stands, without comparing it with the system's zone.
  return DateTime(PartsToTicks(y, mo, d, h, mi, s, fraction), DateTimeKind::Local, utcOffsetMinutes);
}

namespace {
// The fixed moment of the clock seam, a Local reading; none while the system clock is read.
std::optional<DateTime>& FixedNow() {
  static std::optional<DateTime> fixed;
  return fixed;
}
}  // namespace

DateTime DateTime::UtcNow() {
  if (const auto& fixed = FixedNow()) return fixed->ToUtc();
  // Cuts the clock's own resolution down to whole ticks before shifting from the 1970 origin to
  // year one.
  const int64_t sinceEpoch = duration_cast<TickDuration>(system_clock::now().time_since_epoch()).count();
  return DateTime(sinceEpoch + kUnixEpochTicks, DateTimeKind::Utc, 0);
}

DateTime DateTime::Now() {
  // Returned untouched, so an explicit offset in the fixed moment survives instead of being
  // replaced by the system's.
  if (const auto& fixed = FixedNow()) return *fixed;
  return UtcNow().ToLocal();
}

void DateTime::FixNow(const DateTime& localNow) {
  // For the other kinds the ticks stay and only the label and offset change: 12:00 Utc becomes
  // 12:00 local, not a shifted hour.
  FixedNow() = localNow.kind_ == DateTimeKind::Local
                   ? localNow
                   : DateTime(localNow.ticks_, DateTimeKind::Local, LocalOffsetMinutesAtWallClock(localNow.ticks_));
}

void DateTime::ReleaseNow() { FixedNow().reset(); }

bool DateTime::IsNowFixed() { return FixedNow().has_value(); }

DateTime DateTime::UnixEpoch() { return DateTime(kUnixEpochTicks, DateTimeKind::Utc, 0); }

int DateTime::LocalOffsetMinutesAtUtc(int64_t utcTicks) {
  const time_t seconds = ToUnixSeconds(utcTicks);
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return 0;
  // tm_gmtoff is in seconds east of UTC, so 19,800 becomes 330 minutes (+05:30).
  return int(local.tm_gmtoff / 60);
}

// Splits the reading into a tm and lets mktime resolve it; mktime writes the offset it settled on
// back into the struct, which is what gets returned. tm counts years from 1900 and months from 0.
int DateTime::LocalOffsetMinutesAtWallClock(int64_t wallTicks) {
  const year_month_day date = CivilDate(wallTicks);
  const int64_t secondsOfDay = TimeOfDay(wallTicks) / kTicksPerSecond;
  std::tm wall{};
  wall.tm_year = int(date.year()) - 1900;
  wall.tm_mon = int(unsigned(date.month())) - 1;
  wall.tm_mday = int(unsigned(date.day()));
  wall.tm_hour = int(secondsOfDay / 3600);
  wall.tm_min = int(secondsOfDay / 60 % 60);
  wall.tm_sec = int(secondsOfDay % 60);
  wall.tm_isdst = -1;  // let the zone rules decide
  if (mktime(&wall) == time_t(-1)) return 0;
  return int(wall.tm_gmtoff / 60);
}

int DateTime::Year() const { return int(CivilDate(ticks_).year()); }
int DateTime::Month() const { return int(unsigned(CivilDate(ticks_).month())); }
int DateTime::Day() const { return int(unsigned(CivilDate(ticks_).day())); }
int DateTime::Hour() const { return int(TimeOfDay(ticks_) / (kTicksPerSecond * 3600)); }
int DateTime::Minute() const { return int(TimeOfDay(ticks_) / kTicksPerMinute % 60); }
int DateTime::Second() const { return int(TimeOfDay(ticks_) / kTicksPerSecond % 60); }
// Day 0 gives 1, Monday. 1970-01-01 is day 719,162, and 719,163 % 7 is 4, Thursday.
int DateTime::DayOfWeek() const { return int((ticks_ / kTicksPerDay + 1) % 7); }  // 0001-01-01 was a Monday

DateTime DateTime::Date() const { return DateTime(ticks_ - TimeOfDay(ticks_), kind_, offsetMinutes_); }

// Moves the wall clock reading, not the UTC moment, then looks the offset up afresh. A Local value
// parsed with a foreign offset therefore takes the system zone's offset here.
DateTime DateTime::AddTicks(int64_t ticks) const {
  const int64_t moved = ticks_ + ticks;
  const int offset = kind_ == DateTimeKind::Local ? LocalOffsetMinutesAtWallClock(moved) : 0;
  return DateTime(moved, kind_, offset);
}

DateTime DateTime::AddSeconds(double seconds) const { return AddTicks(int64_t(seconds * double(kTicksPerSecond))); }

DateTime DateTime::AddDays(int count) const { return AddTicks(int64_t(count) * kTicksPerDay); }

DateTime DateTime::AddMonths(int months) const {
  // A zero-based month keeps December within its own year. 2024-01-31 plus one month gives 24,289,
  // which splits into year 2024 and month 2, and the day is clamped to 29.
  const int monthIndex = Year() * 12 + (Month() - 1) + months;
  const int y = monthIndex / 12;
  const int m = monthIndex % 12 + 1;
  const int d = std::min(Day(), DaysInMonth(y, m));
  const int64_t moved = DaysSinceYearOne(y, m, d) * kTicksPerDay + TimeOfDay(ticks_);
  // Applying the change as a difference lets AddTicks refresh the offset of a Local value.
  return DateTime(ticks_, kind_, offsetMinutes_).AddTicks(moved - ticks_);
}

DateTime DateTime::ToUtc() const {
  switch (kind_) {
    case DateTimeKind::Utc: return *this;
    // 14:07 at +07:00 loses 420 minutes and becomes 07:07 UTC.
    case DateTimeKind::Local: return DateTime(ticks_ - offsetMinutes_ * kTicksPerMinute, DateTimeKind::Utc, 0);
    case DateTimeKind::Unspecified: {
      const int offset = LocalOffsetMinutesAtWallClock(ticks_);
      return DateTime(ticks_ - offset * kTicksPerMinute, DateTimeKind::Utc, 0);
    }
  }
  return *this;
}

DateTime DateTime::ToLocal() const {
  if (kind_ == DateTimeKind::Local) return *this;
  const int offset = LocalOffsetMinutesAtUtc(ticks_);
  return DateTime(ticks_ + offset * kTicksPerMinute, DateTimeKind::Local, offset);
}

std::string DateTime::ToIsoString() const {
  char text[48];
  int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", Year(), Month(), Day(), Hour(),
                             Minute(), Second());
  std::string result(text, size_t(length));
  if (int64_t fraction = FractionTicks(); fraction != 0) {
    // Padding to seven digits keeps leading zeros: 50 ticks print as ".0000050" and trim to
    // ".000005". The trimming loop stops because the fraction is non-zero.
    std::snprintf(text, sizeof text, ".%07lld", static_cast<long long>(fraction));
    std::string digits(text);
    while (digits.back() == '0') digits.pop_back();
    result += digits;
  }
  if (kind_ == DateTimeKind::Utc) {
    result += 'Z';
  } else if (kind_ == DateTimeKind::Local) {
    // The sign is printed apart from the magnitude, so -30 gives "-00:30"; an hour field of 0
    // could not carry it.
    const int minutes = offsetMinutes_ < 0 ? -offsetMinutes_ : offsetMinutes_;
    std::snprintf(text, sizeof text, "%c%02d:%02d", offsetMinutes_ < 0 ? '-' : '+', minutes / 60, minutes % 60);
    result += text;
  }
  return result;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
  size_t at = 0;
  int y, mo, d, h, mi, s;
  int64_t fraction;
  // Each reader starts where the last one stopped, and the first failure ends the chain, so the
  // parts are all set once it has passed.
  if (!ReadDigits(text, at, 4, y) || !Expect(text, at, '-') || !ReadDigits(text, at, 2, mo) ||
      !Expect(text, at, '-') || !ReadDigits(text, at, 2, d) || !Expect(text, at, 'T') ||
      !ReadDigits(text, at, 2, h) || !Expect(text, at, ':') || !ReadDigits(text, at, 2, mi) ||
      !Expect(text, at, ':') || !ReadDigits(text, at, 2, s) || !ReadFraction(text, at, fraction))
    return std::nullopt;
  if (at == text.size()) return Make(y, mo, d, h, mi, s, fraction, DateTimeKind::Unspecified);
  if (text[at] == 'Z' && at + 1 == text.size()) return Make(y, mo, d, h, mi, s, fraction, DateTimeKind::Utc);
  // The end of text was handled above, so there is a character to read. A 'Z' with text after it
  // lands here and is refused as a sign.
  const char sign = text[at++];
  int offsetHours, offsetMinutes;
  if ((sign != '+' && sign != '-') || !ReadDigits(text, at, 2, offsetHours) || !Expect(text, at, ':') ||
      !ReadDigits(text, at, 2, offsetMinutes) || at != text.size() || offsetMinutes >= 60)
    return std::nullopt;
  // "-05:30" gives -330. The hours are not limited here; MakeLocal rejects a total beyond its
  // bound.
  const int offset = (offsetHours * 60 + offsetMinutes) * (sign == '-' ? -1 : 1);
  return MakeLocal(y, mo, d, h, mi, s, fraction, offset);
}

}  // namespace eng
