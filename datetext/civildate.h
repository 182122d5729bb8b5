// Day-number arithmetic shared by the date text sources. Private to the
// library; the public face of it is EncodeDate/DecodeDate/WeekdayOf.
#pragma once

#include "kalendo/datetext.h"

#include <cstdint>
#include <optional>

namespace kalendo::detail {

inline constexpr int kFirstDay = -693593; // 1 January 1
inline constexpr int kLastDay = 2958465; // 31 December 9999
inline constexpr std::int64_t kMsPerDay = 86400000;

constexpr bool IsLeapYear(int year) noexcept
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// At namespace scope, so that a call reads them in place instead of building
// a copy on the stack.
inline constexpr int kMonthLengths[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
inline constexpr int kDaysBeforeMonth[12]
    = { 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334 };

constexpr int DaysInMonth(int year, int month) noexcept
{
    return month == 2 && IsLeapYear(year) ? 29 : kMonthLengths[month - 1];
}

/// The day number of a date that exists (no checks): the count of days before
/// the year, plus the day of the year, with day 0 on 30 December 1899.
constexpr int DayNumberOf(int year, int month, int day) noexcept
{
    const int i = year - 1;
    const int dayOfYear
        = kDaysBeforeMonth[month - 1] + day + (month > 2 && IsLeapYear(year) ? 1 : 0);
    return i * 365 + i / 4 - i / 100 + i / 400 + dayOfYear - 693594;
}

/// The day number of a date, or -1e6 (no day) when it does not exist or lies
/// outside years 1 to 9999; a plain int keeps the parser's hot path in
/// registers.
inline constexpr int kNoDay = -1000000;
constexpr int CheckedDayNumberOf(int year, int month, int day) noexcept
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1
        || day > DaysInMonth(year, month))
        return kNoDay;
    return DayNumberOf(year, month, day);
}

/// The civil date of a day number in kFirstDay..kLastDay, by Neri and
/// Schneider's Euclidean affine functions ("Euclidean affine functions and
/// their application to calendar algorithms", 2022): the days counted from
/// 1 March of a year far enough back that everything is unsigned, then
/// century, year of the century, month and day each by one multiplication
/// and shift. Fewer and cheaper steps in a row than the classic era split,
/// which writing a date feels.
constexpr CivilDate CivilOf(int dayNumber) noexcept
{
    constexpr std::uint32_t shiftEras = 82; // 82 * 400 years before 1 March of year 0
    constexpr std::uint32_t shiftDays = 693899 + 146097 * shiftEras; // day 0 is 30 December 1899
    const std::uint32_t n = std::uint32_t(dayNumber + std::int32_t(shiftDays));
    // The century, and the day within it.
    const std::uint32_t n1 = 4 * n + 3;
    const std::uint32_t century = n1 / 146097;
    const std::uint32_t dayOfCentury = n1 % 146097 / 4;
    // The year of the century, and the day within it (from 1 March).
    const std::uint32_t n2 = 4 * dayOfCentury + 3;
    const std::uint64_t p2 = std::uint64_t(2939745) * n2;
    const std::uint32_t yearOfCentury = std::uint32_t(p2 >> 32);
    const std::uint32_t dayOfYear = std::uint32_t(p2) / 2939745 / 4;
    // Month (3 = March ... 14 = February) and day.
    const std::uint32_t n3 = 2141 * dayOfYear + 197913;
    const std::uint32_t month = n3 >> 16;
    const std::uint32_t day = (n3 & 0xFFFF) / 2141 + 1;
    const std::uint32_t january = dayOfYear >= 306; // January and February count to the next year
    const std::uint32_t year = 100 * century + yearOfCentury - 400 * shiftEras + january;
    return { int(year), int(january ? month - 12 : month), int(day) };
}

/// 1 = Sunday ... 7 = Saturday, for a day number in kFirstDay..kLastDay.
constexpr int WeekdayOfDay(int dayNumber) noexcept
{
    return (dayNumber + 693594) % 7 + 1;
}

static_assert(DayNumberOf(1899, 12, 30) == 0 && DayNumberOf(1900, 1, 1) == 2);
static_assert(DayNumberOf(2000, 1, 1) == 36526 && DayNumberOf(2024, 3, 5) == 45356);
static_assert(DayNumberOf(1, 1, 1) == kFirstDay && DayNumberOf(9999, 12, 31) == kLastDay);
static_assert(
    CivilOf(45356) == CivilDate { 2024, 3, 5 } && CivilOf(kFirstDay) == CivilDate { 1, 1, 1 });
static_assert(
    CivilOf(kLastDay) == CivilDate { 9999, 12, 31 } && CivilOf(-1) == CivilDate { 1899, 12, 29 });
static_assert(WeekdayOfDay(0) == 7 && WeekdayOfDay(1) == 1 && WeekdayOfDay(45356) == 3);

/// The object behind dateSettings(), for the library's own hot paths: hidden,
/// so that reaching it needs neither a call nor a relocation.
extern DateSettings settings __attribute__((visibility("hidden")));

/// The year of CurrentDateTime(); the local clock's when the clock that
/// SetClock installed gives a value outside years 1 to 9999.
int CurrentYear();

/// A value taken apart: its day and its time of day in milliseconds.
struct DayAndTime
{
    int day = 0;
    int msOfDay = 0;
};

/// Rounds a value to the millisecond and splits it: the day is the quotient cut
/// toward zero, the time of day the remainder without its sign. Nothing for
/// NaN, infinities and days outside years 1 to 9999.
inline std::optional<DayAndTime> SplitValue(TDateTime value) noexcept
{
    // The range test comes first: it rejects NaN and keeps the product far
    // inside the range of a 64-bit integer.
    if (!(value > kFirstDay - 2.0 && value < kLastDay + 2.0))
        return std::nullopt;
    // A whole day, as most dates are, needs no rounding.
    if (const int whole = int(value); double(whole) == value) {
        if (whole < kFirstDay || whole > kLastDay)
            return std::nullopt;
        return DayAndTime { whole, 0 };
    }
    const double ms = value * double(kMsPerDay);
    // Nearest whole number, halves away from zero; a cast of a value that
    // holds at most 48 integer bits is exact and cheaper than std::round.
    const std::int64_t count = ms >= 0 ? std::int64_t(ms + 0.5) : -std::int64_t(-ms + 0.5);
    const std::int64_t day = count / kMsPerDay;
    if (day < kFirstDay || day > kLastDay)
        return std::nullopt;
    const std::int64_t rest = count % kMsPerDay;
    return DayAndTime { int(day), int(rest < 0 ? -rest : rest) };
}

} // namespace kalendo::detail
