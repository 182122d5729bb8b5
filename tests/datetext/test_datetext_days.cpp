// Day numbers, the civil calendar, weekdays, the millisecond rounding rule
// and the clock.
#include "test_datetext_support.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

namespace kalendo::test {
namespace {

using namespace std::chrono;

// Checks day numbers against <chrono>, then against hand-written tables, and last checks the
// clock. The sweep runs through the whole calendar and asks for the civil date, the day number and
// the weekday of each day, so the three functions must agree with each other as well as with
// <chrono>. The tables cover what the sweep cannot: dates that do not exist, fractions of a day,
// rounding at midnight and values that are no number. Both tables and the sweep use the two limits
// below, so a change to either moves the loop and the edge cases together.
constexpr int kFirstDay = -693593; // 1 January 1
constexpr int kLastDay = 2958465; // 31 December 9999
// Day 0 of TDateTime, 30 December 1899, counted from the Unix epoch.
constexpr int kDayZeroFromUnix = -25569;

// Shifts the day number to the Unix epoch and lets <chrono> do the calendar work. Day 45356
// becomes 45356 - 25569 = 19787 days after 1 January 1970, which is 5 March 2024.
year_month_day ChronoDate(int dayNumber)
{
    return year_month_day { sys_days { days { dayNumber + kDayZeroFromUnix } } };
}

// Every day of years 1 to 9999, checked against <chrono>: the civil date both
// ways and the weekday.
TEST(DateTextCalendar, EveryDayMatchesChronoBothWays)
{
    int mismatches = 0;
    // The range holds 3652059 days; stopping at ten mismatches keeps a systematic error from
    // printing millions of failures.
    for (int day = kFirstDay; day <= kLastDay && mismatches < 10; ++day) {
        const year_month_day expected = ChronoDate(day);
        const auto decoded = DecodeDate(day);
        const CivilDate civil { int(expected.year()), int(unsigned(expected.month())),
            int(unsigned(expected.day())) };
        // c_encoding counts from 0 for Sunday to 6 for Saturday, hence the 1 added: day 0, a
        // Saturday, gives 7.
        const int expectedWeekday = int(weekday(sys_days(expected)).c_encoding()) + 1; // 1 = Sunday
        // The test for an empty result must come first, as an empty optional may not be
        // dereferenced. EncodeDate needs no such test: an empty optional compares unequal to any
        // day, so a refused date counts as a mismatch.
        if (!decoded || *decoded != civil || EncodeDate(civil.year, civil.month, civil.day) != day
            || WeekdayOf(day) != expectedWeekday) {
            ++mismatches;
            ADD_FAILURE() << "day " << day << " should be " << civil.year << '-' << civil.month
                          << '-' << civil.day << " weekday " << expectedWeekday;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

struct EncodeCase
{
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char *name;
    int year, month, day;
    // Empty for a date that does not exist; two empty optionals compare equal, so a refusal is
    // checked like a number.
    std::optional<int> expected;
};

class DateTextEncode : public ::testing::TestWithParam<EncodeCase>
{
};

TEST_P(DateTextEncode, GivesTheDayNumberOrNothing)
{
    const EncodeCase &c = GetParam();
    EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.expected);
}

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// The leap rows pin the century rule: 2000 has a 29 February, day 36526 + 59 = 36585, while 1900
// has none. The int_min and int_max rows expect a plain refusal even where arithmetic on the
// arguments would overflow.
INSTANTIATE_TEST_SUITE_P(Table, DateTextEncode,
    ::testing::Values(EncodeCase { "day_zero", 1899, 12, 30, 0 },
        EncodeCase { "dec31_1899_is_1", 1899, 12, 31, 1 },
        EncodeCase { "jan1_1900_is_2", 1900, 1, 1, 2 },
        EncodeCase { "jan1_2000", 2000, 1, 1, 36526 },
        EncodeCase { "mar5_2024", 2024, 3, 5, 45356 },
        EncodeCase { "first_day", 1, 1, 1, kFirstDay },
        EncodeCase { "last_day", 9999, 12, 31, kLastDay },
        EncodeCase { "leap_2000", 2000, 2, 29, 36585 },
        EncodeCase { "no_leap_1900", 1900, 2, 29, std::nullopt },
        EncodeCase { "no_leap_2023", 2023, 2, 29, std::nullopt },
        EncodeCase { "feb30", 2024, 2, 30, std::nullopt },
        EncodeCase { "apr31", 2024, 4, 31, std::nullopt },
        EncodeCase { "month0", 2024, 0, 1, std::nullopt },
        EncodeCase { "month13", 2024, 13, 1, std::nullopt },
        EncodeCase { "day0", 2024, 1, 0, std::nullopt },
        EncodeCase { "year0", 0, 12, 31, std::nullopt },
        EncodeCase { "year10000", 10000, 1, 1, std::nullopt },
        EncodeCase { "int_min", kIntMin, kIntMin, kIntMin, std::nullopt },
        EncodeCase { "int_max", kIntMax, kIntMax, kIntMax, std::nullopt }),
    [](const auto &info) { return std::string(info.param.name); });

// The value is rounded to the millisecond first; the day is the quotient cut
// toward zero and the time the remainder without its sign.
struct SplitCase
{
    const char *name;
    TDateTime value;
    std::optional<CivilDate> date;
    // 1 for Sunday to 7 for Saturday, and 0 when the value has no date.
    int weekday;
    const char *time; // "hh:nn:ss" of FormatDatePattern
};

// The parameter comes in through WithParamInterface, because DateTextTest already brings the test
// base class.
class DateTextSplit : public DateTextTest, public ::testing::WithParamInterface<SplitCase>
{
};

TEST_P(DateTextSplit, TakesTheValueApart)
{
    const SplitCase &c = GetParam();
    EXPECT_EQ(DecodeDate(c.value), c.date);
    EXPECT_EQ(WeekdayOf(c.value), c.weekday);
    EXPECT_EQ(FormatDatePattern("hh:nn:ss", c.value), c.time);
}

// One millisecond as a fraction of a day. 45357 - 0.4 * kMs rounds up to 45357 and so to 6 March,
// while 45357 - 0.6 * kMs rounds to the last millisecond of 5 March.
constexpr double kMs = 1.0 / 86400000;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// For -1.25 the quotient is -1, 29 December, and the remainder without its sign 0.25, 06:00. So
// -0.25 stays on day 0 and reads as 0.25 would. Values without a date still write the pattern's
// two separators, hence "::".
INSTANTIATE_TEST_SUITE_P(Table, DateTextSplit,
    ::testing::Values(SplitCase { "day0_saturday", 0, CivilDate { 1899, 12, 30 }, 7, "00:00:00" },
        SplitCase { "day1_sunday", 1, CivilDate { 1899, 12, 31 }, 1, "00:00:00" },
        SplitCase { "mar5_2024_tuesday", 45356.75, CivilDate { 2024, 3, 5 }, 3, "18:00:00" },
        SplitCase { "minus_1_25_is_dec29_0600", -1.25, CivilDate { 1899, 12, 29 }, 6, "06:00:00" },
        SplitCase { "minus_0_25_stays_on_day_0", -0.25, CivilDate { 1899, 12, 30 }, 7, "06:00:00" },
        SplitCase { "under_half_ms_before_midnight_is_next_day", 45357 - 0.4 * kMs,
            CivilDate { 2024, 3, 6 }, 4, "00:00:00" },
        SplitCase { "over_half_ms_before_midnight_stays", 45357 - 0.6 * kMs,
            CivilDate { 2024, 3, 5 }, 3, "23:59:59" },
        SplitCase { "first_day", kFirstDay, CivilDate { 1, 1, 1 }, 2, "00:00:00" },
        SplitCase {
            "last_day_last_ms", kLastDay + 1 - kMs, CivilDate { 9999, 12, 31 }, 6, "23:59:59" },
        SplitCase { "after_last_day", kLastDay + 1, std::nullopt, 0, "::" },
        SplitCase { "rounds_past_last_day", kLastDay + 1 - 0.4 * kMs, std::nullopt, 0, "::" },
        SplitCase { "before_first_day", kFirstDay - 1, std::nullopt, 0, "::" },
        SplitCase { "nan", kNaN, std::nullopt, 0, "::" },
        SplitCase { "plus_infinity", kInf, std::nullopt, 0, "::" },
        SplitCase { "minus_infinity", -kInf, std::nullopt, 0, "::" },
        SplitCase { "plus_1e300", 1e300, std::nullopt, 0, "::" },
        SplitCase { "minus_1e300", -1e300, std::nullopt, 0, "::" },
        SplitCase { "denormal", std::numeric_limits<double>::denorm_min(),
            CivilDate { 1899, 12, 30 }, 7, "00:00:00" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DateTextTest, CurrentDateTimeFollowsTheClockThatWasSet)
{
    // A quarter of a day is exact in binary, so the value can be compared without a tolerance.
    SetNow(36526.25);
    EXPECT_EQ(CurrentDateTime(), 36526.25);
}

TEST_F(DateTextTest, EmptyClockRestoresTheLocalClock)
{
    SetClock({});
    const auto localDay = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local {};
        localtime_r(&now, &local);
        // localtime_r counts years from 1900 and months from 0, while EncodeDate takes both as
        // written in a date.
        return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday).value_or(0);
    };
    // The clock is read between two readings of the local day: if midnight falls between them,
    // either day is accepted.
    const int before = localDay();
    const TDateTime now = CurrentDateTime();
    const int after = localDay();
    // The local date, not the universal one; the day may turn during the test.
    EXPECT_GE(std::floor(now), before);
    EXPECT_LE(std::floor(now), after);
    EXPECT_GE(now - std::floor(now), 0.0);
    EXPECT_LT(now - std::floor(now), 1.0);
}

} // namespace
} // namespace kalendo::test
