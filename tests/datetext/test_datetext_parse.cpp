// ParseShortDate: the reading rules, the order from ShortDateFormat, the
// clock-dependent years, the error, and the round trip with the formatter.
#include "test_datetext_support.h"

#include <limits>
#include <stdexcept>

namespace kalendo::test {
namespace {

using namespace std::string_literals;

// Feeds texts to TryParseShortDate and ParseShortDate and compares the results with day numbers
// from Day. Most checks are table-driven: a row reaches a parameterized test, whose body puts the
// pattern, separator and sometimes the clock into the process-wide settings before it parses. The
// fixtures derive from DateTextTest, so each row starts from default settings and a clock in March
// 2024 and cannot influence the next. The later tests cover the exception text, very long inputs
// and a loop through FormatDatePattern and back.
struct ParseCase
{
    // Becomes part of the GoogleTest test name through the lambda at the end of the table, so it
    // must be unique in its suite and use only letters, digits and underscores.
    const char *name;
    std::string format;
    // Set apart from the format so that the two can disagree: with pattern mm-dd-yyyy and
    // separator '/', the text 03-05-2024 is rejected.
    char separator;
    std::string text;
    std::optional<CivilDate> expected; // nothing: rejected
};

class DateTextParse : public DateTextTest, public ::testing::WithParamInterface<ParseCase>
{
};

TEST_P(DateTextParse, ReadsOrRejects)
{
    const ParseCase &c = GetParam();
    UseFormat(c.format, c.separator); // the clock stands in 2024
    const std::optional<TDateTime> result = TryParseShortDate(c.text);
    if (c.expected) {
        // ASSERT leaves the test here on an empty result, because the next line dereferences it.
        ASSERT_TRUE(result.has_value()) << "text '" << c.text << "'";
        EXPECT_EQ(*result, Day(c.expected->year, c.expected->month, c.expected->day));
        EXPECT_EQ(ParseShortDate(c.text), *result);
    } else {
        EXPECT_FALSE(result.has_value()) << "text '" << c.text << "' gave " << result.value_or(0);
        // The two entry points must agree: a text for which the Try form returns nothing makes the
        // throwing form raise EConvertError.
        EXPECT_THROW(ParseShortDate(c.text), EConvertError);
    }
}

// Both day and month are below 13, so reading them in the wrong order gives 3 May, a valid but
// different date, and the comparison catches it.
constexpr CivilDate kMarch5 { 2024, 3, 5 };
const std::nullopt_t kRejected = std::nullopt;

// Takes the text as std::string, so rows with an embedded NUL keep their full length instead of
// ending at the first zero byte.
ParseCase Dmy(const char *name, std::string text, std::optional<CivilDate> expected)
{
    return { name, "dd.mm.yyyy", '.', std::move(text), expected };
}

// Years go by value, not by digit count: 0001 is 1 and becomes 2001, 09999 is 9999, and 100 is the
// first value left alone. Leading zeros are free, yet a day of 01000 is rejected. One separator
// may trail three numbers, but not two. Only the blank counts as white space, so a tab or no-break
// space rejects the text. The literal in nul_inside is split because \0 followed by 3 would be
// read as one octal escape.
INSTANTIATE_TEST_SUITE_P(DayMonthYear, DateTextParse,
    ::testing::Values(Dmy("plain", "5.3.2024", kMarch5), Dmy("two_digit_year", "05.03.24", kMarch5),
        Dmy("no_year_takes_current", "5.3", kMarch5),
        Dmy("one_trailing_separator", "5.3.2024.", kMarch5),
        Dmy("trailing_separator_after_two", "5.3.", kRejected),
        Dmy("blanks_everywhere", "  5 . 3 . 2024 .  ", kMarch5),
        Dmy("blanks_after_two_numbers", " 5 . 3 ", kMarch5),
        Dmy("leading_zeros_free", "00005.3.2024", kMarch5),
        Dmy("many_leading_zeros", "5.3." + std::string(5000, '0') + "2024", kMarch5),
        Dmy("year_0", "1.1.0", CivilDate { 2000, 1, 1 }),
        Dmy("year_0001_into_century", "1.1.0001", CivilDate { 2001, 1, 1 }),
        Dmy("year_09999", "1.1.09999", CivilDate { 9999, 1, 1 }),
        Dmy("year_99", "31.12.99", CivilDate { 2099, 12, 31 }),
        Dmy("year_100_stays", "1.1.100", CivilDate { 100, 1, 1 }),
        Dmy("year_1", "1.1.1", CivilDate { 2001, 1, 1 }),
        Dmy("leap_day", "29.2.2024", CivilDate { 2024, 2, 29 }),
        Dmy("two_trailing_separators", "5.3.2024..", kRejected),
        Dmy("feb31", "31.2.2024", kRejected), Dmy("no_leap_2023", "29.2.2023", kRejected),
        Dmy("year_10000", "1.1.10000", kRejected),
        Dmy("fifth_digit_left_unread", "1.1.12345", kRejected),
        Dmy("day_stops_at_1000", "01000.1.2024", kRejected),
        Dmy("wrong_separator", "5/3/2024", kRejected), Dmy("plus_sign", "+5.3.2024", kRejected),
        Dmy("minus_sign", "5.-3.2024", kRejected), Dmy("text_behind", "5.3.2024 x", kRejected),
        Dmy("one_number", "5", kRejected), Dmy("month_13", "13.13.2024", kRejected),
        Dmy("day_0", "0.3.2024", kRejected), Dmy("month_0", "5.0.2024", kRejected),
        Dmy("tab_is_no_blank", "5.3.2024\t", kRejected),
        Dmy("tab_in_front", "\t5.3.2024", kRejected),
        Dmy("no_break_space", "\u00a05.3.2024", kRejected), Dmy("empty", "", kRejected),
        Dmy("blanks_only", "   ", kRejected), Dmy("separator_only", ".", kRejected),
        Dmy("nul_behind", "5.3.2024\0"s, kRejected),
        Dmy("nul_inside",
            "5.\0"s
            "3.2024",
            kRejected),
        Dmy("weekday_suffix_left_on", "05.03.2024 (Di)", kRejected),
        Dmy("four_numbers", "5.3.2024.1", kRejected),
        Dmy("arabic_indic_digits", "\u0665.\u0663.\u0662\u0660\u0662\u0664", kRejected)),
    [](const auto &info) { return std::string(info.param.name); });

// The first d, m or y in the pattern, in either case, decides the order, even inside quotes:
// 'Datum' mm.dd reads 5.3.2024 as day first because of its D. Other letters are skipped, and a
// pattern without any of the three is month first. Two numbers under a year-first pattern are
// month and day, so 3-5 is 5 March. The separator comes from the setting alone, and a blank one
// never matches.
INSTANTIATE_TEST_SUITE_P(Orders, DateTextParse,
    ::testing::Values(ParseCase { "mdy_three", "m/d/yy", '/', "3/5/24", kMarch5 },
        ParseCase { "mdy_two", "m/d/yy", '/', "3/5", kMarch5 },
        ParseCase { "mdy_month_13", "m/d/yy", '/', "13/1/24", kRejected },
        ParseCase { "ymd_three", "yyyy-MM-dd", '-', "2024-3-5", kMarch5 },
        ParseCase { "ymd_short_year", "yyyy-MM-dd", '-', "24-3-5", kMarch5 },
        ParseCase { "ymd_two_is_month_day", "yyyy-MM-dd", '-', "3-5", kMarch5 },
        ParseCase { "dmy_two_is_day_month", "dd.mm.yyyy", '.', "5.3", kMarch5 },
        ParseCase { "upper_case_letters", "MM/DD/YYYY", '/', "3/5/2024", kMarch5 },
        ParseCase { "quoted_text_counts", "'y:' dd.mm.yyyy", '.', "2024.3.5", kMarch5 },
        ParseCase { "first_letter_inside_a_word", "'Datum' mm.dd", '.', "5.3.2024", kMarch5 },
        ParseCase { "no_letters_is_month_first", "/", '/', "3/5/2024", kMarch5 },
        ParseCase { "empty_pattern_is_month_first", "", '/', "3/5", kMarch5 },
        ParseCase { "other_letters_skipped", "hh:nn ss yyyy", '-', "2024-3-5", kMarch5 },
        ParseCase { "dash_text_under_slash", "mm-dd-yyyy", '/', "03-05-2024", kRejected },
        ParseCase { "blank_separator_never_read", "dd mm yyyy", ' ', "05 03 2024", kRejected },
        ParseCase { "blank_separator_two", "dd mm yyyy", ' ', "5 3", kRejected },
        ParseCase { "month_name_rejected", "dd. mmm yyyy", '.', "05. M\u00e4r 2024", kRejected },
        ParseCase { "weekday_name_rejected", "ddd dd.mm.yyyy", '.', "Di 05.03.2024", kRejected },
        ParseCase { "letter_separator", "dd.mm.yyyy", 'x', "5x3x2024x", kMarch5 }),
    [](const auto &info) { return std::string(info.param.name); });

struct CenturyCase
{
    const char *name;
    CivilDate now;
    std::string text;
    std::optional<CivilDate> expected;
};

class DateTextCentury : public DateTextTest, public ::testing::WithParamInterface<CenturyCase>
{
};

// Two-digit years go into the clock's century, with no window around the
// present; a missing year is the clock's year.
TEST_P(DateTextCentury, FollowsTheClock)
{
    const CenturyCase &c = GetParam();
    UseFormat("dd.mm.yy", '.');
    // The fraction puts the clock just before midnight. Rounding up instead of dropping it would
    // turn 31 December 1999 into 2000, and "1.1.0" would give 2000 instead of 1900.
    SetNow(Day(c.now.year, c.now.month, c.now.day) + 0.999);
    const auto result = TryParseShortDate(c.text);
    // Compares presence first and stops on a mismatch, so the dereference below only runs when
    // both sides hold a date.
    ASSERT_EQ(result.has_value(), c.expected.has_value()) << c.text;
    if (c.expected) {
        EXPECT_EQ(*result, Day(c.expected->year, c.expected->month, c.expected->day));
    }
}

// The century is the clock's year with its last two digits dropped: 1999 gives 1900 + 5 = 1905,
// and 9999 gives 9900 + 1 = 9901. In year 50 the century is 0, so 49 stays 49 while 0 would be
// year 0, which is rejected. Without a year, 29.2 depends on the clock: it exists in 2028 but not
// in 2027.
INSTANTIATE_TEST_SUITE_P(Table, DateTextCentury,
    ::testing::Values(CenturyCase { "year_2000_99_is_2099", { 2000, 1, 1 }, "31.12.99",
                          CivilDate { 2099, 12, 31 } },
        CenturyCase { "year_1999_0_is_1900", { 1999, 12, 31 }, "1.1.0", CivilDate { 1900, 1, 1 } },
        CenturyCase { "year_1999_5_is_1905", { 1999, 6, 1 }, "1.1.05", CivilDate { 1905, 1, 1 } },
        CenturyCase { "year_9999_1_is_9901", { 9999, 12, 31 }, "1.1.1", CivilDate { 9901, 1, 1 } },
        CenturyCase { "year_50_two_digits", { 50, 1, 1 }, "1.1.49", CivilDate { 49, 1, 1 } },
        CenturyCase { "year_50_year_0_rejected", { 50, 1, 1 }, "1.1.0", std::nullopt },
        CenturyCase {
            "no_year_takes_clock_year", { 2031, 12, 31 }, "5.3", CivilDate { 2031, 3, 5 } },
        CenturyCase { "leap_day_without_year_in_leap_year", { 2028, 1, 1 }, "29.2",
            CivilDate { 2028, 2, 29 } },
        CenturyCase { "leap_day_without_year_otherwise", { 2027, 1, 1 }, "29.2", std::nullopt },
        CenturyCase {
            "four_digits_ignore_clock", { 1850, 1, 1 }, "1.1.2024", CivilDate { 2024, 1, 1 } }),
    [](const auto &info) { return std::string(info.param.name); });

// Only success is checked, since the resulting year depends on the machine's date. 5 March exists
// in every year, so the outcome does not.
TEST_F(DateTextTest, UnusableClockFallsBackToTheLocalYear)
{
    UseFormat("dd.mm.yyyy", '.');
    SetNow(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(TryParseShortDate("5.3").has_value());
    // An exception from the clock must not escape through the Try form.
    SetClock([]() -> TDateTime { throw std::runtime_error("no clock"); });
    EXPECT_TRUE(TryParseShortDate("5.3.24").has_value());
}

struct MessageCase
{
    const char *name;
    std::string text;
    std::string message;
};

class DateTextMessage : public DateTextTest, public ::testing::WithParamInterface<MessageCase>
{
};

TEST_P(DateTextMessage, NamesTheWholeText)
{
    UseFormat("dd.mm.yyyy", '.');
    try {
        ParseShortDate(GetParam().text);
        // Reached only if nothing was thrown; FAIL records the failure and returns from the test.
        FAIL() << "no exception";
    } catch (const EConvertError &error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

// The message quotes the text as it was passed in: outer blanks and the weekday suffix stay, an
// empty text leaves two adjacent quotes, and UTF-8 bytes come through unchanged.
INSTANTIATE_TEST_SUITE_P(Table, DateTextMessage,
    ::testing::Values(
        MessageCase { "invalid_day", "31.2.2024", "'31.2.2024' ist kein g\u00fcltiges Datum" },
        MessageCase { "empty", "", "'' ist kein g\u00fcltiges Datum" },
        MessageCase {
            "blanks_and_suffix_kept", " 99 (Di) ", "' 99 (Di) ' ist kein g\u00fcltiges Datum" },
        MessageCase { "utf8_text", "M\u00e4rz", "'M\u00e4rz' ist kein g\u00fcltiges Datum" }),
    [](const auto &info) { return std::string(info.param.name); });

// Lets callers that catch std::runtime_error handle a rejected date without knowing the more
// specific type.
TEST_F(DateTextTest, ConvertErrorIsARuntimeError)
{
    EXPECT_THROW(ParseShortDate("x"), std::runtime_error);
}

TEST_F(DateTextTest, MegabyteTextsAreReadInOnePass)
{
    UseFormat("dd.mm.yyyy", '.');
    EXPECT_EQ(TryParseShortDate(std::string(1 << 20, ' ') + "5.3.2024" + std::string(1 << 20, ' ')),
        Day(2024, 3, 5));
    // A number this long fits no integer type, so digits have to be bounded while reading; it must
    // be rejected, not wrap round to some accepted value.
    EXPECT_FALSE(TryParseShortDate(std::string(1 << 20, '9')).has_value());
    EXPECT_FALSE(TryParseShortDate("5.3.2024" + std::string(1 << 20, '.')).has_value());
    // Since 251 is prime, the multiples of 131 run through every byte value from 0 to 250, mixing
    // NUL, digits, separators and high bytes.
    std::string bytes(1 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 131 % 251);
    EXPECT_FALSE(TryParseShortDate(bytes).has_value());
}

struct RoundTripCase
{
    const char *name;
    const char *format;
    char separator;
};

class DateTextRoundTrip : public DateTextTest, public ::testing::WithParamInterface<RoundTripCase>
{
};

// Every day from 1 January 100 to 31 December 9999, written by the short date
// format and read back by it.
TEST_P(DateTextRoundTrip, EveryDayFrom100To9999ReadsBack)
{
    UseFormat(GetParam().format, GetParam().separator);
    int failures = 0;
    // Day numbers are consecutive integers, so adding one walks the calendar. The limit of ten
    // keeps a broken format from logging millions of failures.
    for (int day = Day(100, 1, 1); day <= Day(9999, 12, 31) && failures < 10; ++day) {
        const std::string text = FormatDatePattern(dateSettings().ShortDateFormat, day);
        const auto back = TryParseShortDate(text);
        // An empty optional never equals a value, so a rejected text counts as a failure too; the
        // message then shows -1e9.
        if (back != TDateTime(day)) {
            ++failures;
            ADD_FAILURE() << "day " << day << " written as '" << text << "' read back as "
                          << back.value_or(-1e9);
        }
    }
    EXPECT_EQ(failures, 0);
}

// Years below 100 are written with four digits but read as a two-digit year,
// so they come back in the clock's century (2000 here).
TEST_P(DateTextRoundTrip, YearsBelow100ComeBackInTheCurrentCentury)
{
    UseFormat(GetParam().format, GetParam().separator);
    int failures = 0;
    for (int day = Day(1, 1, 1); day < Day(100, 1, 1) && failures < 10; ++day) {
        const CivilDate date = DecodeDate(day).value();
        const std::string text = FormatDatePattern(dateSettings().ShortDateFormat, day);
        const auto back = TryParseShortDate(text);
        // The shifted date always exists, because the leap year pattern repeats after 2000 years:
        // 29 February of year 4 comes back as 29 February 2004.
        if (back != TDateTime(Day(date.year + 2000, date.month, date.day))) {
            ++failures;
            ADD_FAILURE() << "'" << text << "' read back as " << back.value_or(-1e9);
        }
    }
    EXPECT_EQ(failures, 0);
}

// A dash or dot in the pattern is written as it stands and must equal the separator to be read
// back. A slash is written as the separator, so dd/mm/yyyy with '.' gives 05.03.2024.
INSTANTIATE_TEST_SUITE_P(Formats, DateTextRoundTrip,
    ::testing::Values(RoundTripCase { "dd_mm_yyyy", "dd.mm.yyyy", '.' },
        RoundTripCase { "mm_dd_yyyy", "mm-dd-yyyy", '-' },
        RoundTripCase { "yyyy_MM_dd", "yyyy-MM-dd", '-' },
        RoundTripCase { "slash_pattern", "dd/mm/yyyy", '.' }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace kalendo::test
